import QtQuick
import QtQuick.Controls
import QuendralMornex

// The draft queue on screen after a Draft Builder run: the list pane (the
// pool ribbon above the cards) and the detail column, side by side with a
// divider the seller can drag.
SplitView {
    id: workspaceView

    property ContentView contentView
    readonly property DraftQueueWorkspace workspace: contentView ? contentView.draftQueueWorkspace : null
    property var density: ViewDensities.mainWindow

    objectName: "draftQueueWorkspace"
    orientation: Qt.Horizontal

    onVisibleChanged: if (visible && workspace) workspace.appeared()
    Component.onCompleted: if (visible && workspace) workspace.appeared()

    PanelCard {
        objectName: "draftQueueListPane"
        SplitView.minimumWidth: 300
        SplitView.preferredWidth: 340
        SplitView.maximumWidth: 460
        SplitView.fillHeight: true

        DraftQueueListPane {
            anchors.fill: parent
            anchors.margins: workspaceView.density.sectionPadding
            workspace: workspaceView.workspace
            usageRibbon: workspaceView.contentView ? workspaceView.contentView.runUsageRibbon : null
            density: workspaceView.density
        }
    }

    PanelCard {
        objectName: "draftQueueDetailColumn"
        SplitView.minimumWidth: 520
        SplitView.fillWidth: true
        SplitView.fillHeight: true

        PostRunDetailPane {
            anchors.fill: parent
            anchors.margins: workspaceView.density.sectionPadding
            contentView: workspaceView.contentView
            density: workspaceView.density
        }
    }
}
