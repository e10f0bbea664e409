import QtQuick
import QtQuick.Dialogs
import QuendralMornex

// The three photo importers of the main window: the photo library, one group
// of the run and a saved draft under edit. Each panel opens while its
// importer's flag or target is set in the main view and hands what was
// chosen, or that nothing was, back to the importers.
Item {
    id: layer

    property WorkspaceImporters importers

    component PhotoImporter: FileDialog {
        required property int importer
        required property bool presented

        parentWindow: layer.Window.window
        fileMode: FileDialog.OpenFiles
        nameFilters: layer.importers ? layer.importers.imageNameFilters : []
        // Follows the state: a flag set elsewhere opens the panel, a flag
        // cleared elsewhere (a reset) closes it.
        onPresentedChanged: presented ? open() : close()
        Component.onCompleted: if (presented) open()
        onAccepted: if (layer.importers) layer.importers.finish(importer, selectedFiles)
        onRejected: if (layer.importers && presented) layer.importers.cancel(importer)
    }

    PhotoImporter {
        objectName: "libraryImporter"
        title: "Import Photos"
        importer: WorkspaceImporters.LibraryImporter
        presented: layer.importers ? layer.importers.libraryImporterOpen : false
    }

    PhotoImporter {
        objectName: "rowImporter"
        title: "Add Photos to Group"
        importer: WorkspaceImporters.RowImporter
        presented: layer.importers ? layer.importers.rowImporterOpen : false
    }

    PhotoImporter {
        objectName: "draftImporter"
        title: "Add Photos to Draft"
        importer: WorkspaceImporters.DraftImporter
        presented: layer.importers ? layer.importers.draftImporterOpen : false
    }
}
