import QtQuick
import QuendralMornex

// The Fast ID results in the run workspace after a Fast ID run: the ribbon,
// then the table of identified groups, or an empty state when the run left
// no result.
PanelCard {
    id: workspaceView

    property FastIDResultsWorkspace workspace
    property RunUsageRibbon usageRibbon
    property var density: ViewDensities.mainWindow
    readonly property bool hasEntries: workspace ? workspace.hasEntries : false

    Item {
        anchors.fill: parent
        anchors.margins: workspaceView.density.sectionPadding

        FastIDResultsRibbon {
            id: ribbon
            objectName: "fastIDResultsRibbon"
            width: parent.width
            workspace: workspaceView.workspace
            usageRibbon: workspaceView.usageRibbon
        }

        FastIDResultsTable {
            objectName: "fastIDResultsTable"
            visible: workspaceView.hasEntries
            y: ribbon.height + 12
            width: parent.width
            height: Math.max(0, parent.height - y)
            workspace: workspaceView.hasEntries ? workspaceView.workspace : null
        }

        ModernEmptyState {
            objectName: "fastIDResultsEmptyState"
            visible: !workspaceView.hasEntries
            y: ribbon.height + 12
            width: parent.width
            height: Math.max(0, parent.height - y)
            title: "No Fast ID Results"
            systemImage: "bolt.circle"
            description: "Run Fast ID to generate quick identification results."
            density: workspaceView.density
        }
    }
}
