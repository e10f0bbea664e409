import QtQuick
import QtQuick.Controls
import QuendralMornex

// The run workspace's panel: the post-run results (placed by their own
// views), the group rows alone while a run goes on, or the photo library
// above the group rows in a split whose divider the seller can drag.
Item {
    id: panel

    property PhotoIntake intake: null
    property AppStore store: null
    property var density: ViewDensities.mainWindow
    /// The post-run results' views, when they are drawn.
    property Component postRunResults: null
    readonly property int face: intake ? intake.panel : PhotoIntake.LibraryAndRows
    readonly property bool showsPostRun: face === PhotoIntake.FastIDResults || face === PhotoIntake.PostRunDraftQueue
    readonly property bool showsRows: face === PhotoIntake.LibraryAndRows || face === PhotoIntake.RowsOnly

    Loader {
        objectName: "postRunResultsSlot"
        anchors.fill: parent
        active: panel.showsPostRun && panel.postRunResults !== null
        sourceComponent: panel.postRunResults
    }

    SplitView {
        id: split
        objectName: "photoIntakeSplit"
        anchors.fill: parent
        // While a run goes on the library hides and the group rows fill the
        // split: the same cards stay, so the run's start makes none of them anew.
        visible: panel.showsRows
        orientation: Qt.Vertical

        // What the two cards share: the split less Fusion's divider of 2.
        readonly property real sharedHeight: height - 2

        PhotoLibraryCard {
            objectName: "photoLibraryCard"
            visible: panel.face === PhotoIntake.LibraryAndRows
            SplitView.minimumHeight: panel.intake ? panel.intake.libraryMinimumHeightIn(split.sharedHeight) : 288
            SplitView.preferredHeight: panel.intake ? panel.intake.libraryIdealHeightIn(split.sharedHeight) : 348
            intake: panel.face === PhotoIntake.LibraryAndRows ? panel.intake : null
            dragProxy: dragProxy
            density: panel.density
        }
        GroupRowsCard {
            objectName: "groupRowsCard"
            SplitView.minimumHeight: panel.intake ? panel.intake.rowsMinimumHeight : 256
            SplitView.fillHeight: true
            intake: panel.showsRows ? panel.intake : null
            store: panel.store
            dragProxy: dragProxy
            density: panel.density
        }
    }

    PhotoIntakeDragProxy {
        id: dragProxy
        objectName: "photoIntakeDragProxy"
    }
}
