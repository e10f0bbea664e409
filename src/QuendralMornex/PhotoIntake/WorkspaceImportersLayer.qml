import QtQuick
import QuendralMornex

// The three photo importers of the main window: the photo library, one group
// of the run and a saved draft under edit. Each panel opens while its
// importer's flag or target is set in the main view and hands what was
// chosen, or that nothing was, back to the importers.
Item {
    id: layer

    property WorkspaceImporters importers

    // Each panel is made the first time its importer is asked for, by address
    // rather than by type, and kept from then on: Qt Quick Dialogs loads, and
    // the name filters ask which image formats Qt reads, then instead of at
    // every launch, though most sessions never import.
    component PhotoImporter: QtObject {
        id: photoImporter

        required property int importer
        required property bool presented
        required property string title
        required property string dialogName
        /// The panel, none until first asked for.
        property QtObject dialog: null

        function present() {
            if (!dialog)
                dialog = layer.makeDialog(photoImporter)
            dialog.open()
        }
        // Follows the state: a flag set elsewhere opens the panel, a flag
        // cleared elsewhere (a reset) closes it.
        onPresentedChanged: {
            if (presented)
                present()
            else if (dialog)
                dialog.close()
        }
        Component.onCompleted: if (presented) present()
    }

    function makeDialog(photoImporter) {
        const made = Qt.createComponent("PhotoImporterDialog.qml").createObject(layer, {
            objectName: photoImporter.dialogName,
            title: photoImporter.title,
            nameFilters: layer.importers ? layer.importers.imageNameFilters : []
        })
        made.parentWindow = Qt.binding(() => layer.Window.window)
        made.accepted.connect(() => {
            if (layer.importers)
                layer.importers.finish(photoImporter.importer, made.selectedFiles)
        })
        made.rejected.connect(() => {
            if (layer.importers && photoImporter.presented)
                layer.importers.cancel(photoImporter.importer)
        })
        return made
    }

    PhotoImporter {
        objectName: "libraryImporterSlot"
        dialogName: "libraryImporter"
        title: "Import Photos"
        importer: WorkspaceImporters.LibraryImporter
        presented: layer.importers ? layer.importers.libraryImporterOpen : false
    }

    PhotoImporter {
        objectName: "rowImporterSlot"
        dialogName: "rowImporter"
        title: "Add Photos to Group"
        importer: WorkspaceImporters.RowImporter
        presented: layer.importers ? layer.importers.rowImporterOpen : false
    }

    PhotoImporter {
        objectName: "draftImporterSlot"
        dialogName: "draftImporter"
        title: "Add Photos to Draft"
        importer: WorkspaceImporters.DraftImporter
        presented: layer.importers ? layer.importers.draftImporterOpen : false
    }
}
