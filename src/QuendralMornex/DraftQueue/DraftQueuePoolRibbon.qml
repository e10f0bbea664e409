import QtQuick
import QtQuick.Controls
import QuendralMornex

// The ribbon above the draft queue's cards: the marked count and the run's AI
// usage beside the title, the five bulk buttons in a grid that wraps with the
// pane's width, and the status lines of the last bulk publish and mass
// update. Every rule behind them is the workspace's.
DraftWorkspaceRibbonShell {
    id: ribbon

    property DraftQueueWorkspace workspace
    property RunUsageRibbon usageRibbon

    DraftWorkspaceRibbonHeader {
        width: parent.width
        title: "Draft Queue"
        accessories: [selectionBadge, usageBadgesSlot]
    }

    Component {
        id: selectionBadge
        DraftRibbonBadge {
            objectName: "draftQueueSelectionBadge"
            text: ribbon.workspace ? ribbon.workspace.selectionBadgeText : "0 selected"
            systemImage: ribbon.workspace ? ribbon.workspace.selectionBadgeSymbol : "circle"
            tint: ribbon.workspace && ribbon.workspace.selectionBadgeIsAccent ? AppPalette.accent : AppPalette.mutedInk
        }
    }
    // The run's AI usage badges and "AI Usage" (nothing, and no room, without its report).
    Component {
        id: usageBadgesSlot
        Item {
            id: usageSlot
            readonly property RunUsageRibbon usage: ribbon.usageRibbon
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height

            RunUsageRibbonBadges {
                objectName: "draftQueueRunUsageBadges"
                ribbon: usageSlot.usage
            }
        }
    }

    // Adaptive columns of at least 106 points, 8 apart: as many buttons per row as fit.
    Grid {
        id: buttons
        objectName: "draftQueueRibbonButtons"
        readonly property int columnCount: Math.max(1, Math.floor((width + columnSpacing) / (106 + columnSpacing)))
        readonly property real columnWidth: (width - (columnCount - 1) * columnSpacing) / columnCount
        width: parent.width
        columns: columnCount
        columnSpacing: 8
        rowSpacing: 8

        DraftRibbonButton {
            objectName: "draftQueueSelectAll"
            width: Math.max(84, Math.min(buttons.columnWidth, implicitWidth))
            pillStyle: AppButtonStyle.ghost
            enabled: ribbon.workspace ? ribbon.workspace.canToggleSelectAll : false
            text: ribbon.workspace ? ribbon.workspace.selectAllTitle : "Select All"
            symbol: ribbon.workspace ? ribbon.workspace.selectAllSymbol : "checklist"
            onClicked: ribbon.workspace.toggleSelectAll()
        }
        DraftRibbonButton {
            objectName: "draftQueuePublish"
            width: Math.max(84, Math.min(buttons.columnWidth, implicitWidth))
            pillStyle: AppButtonStyle.primary
            enabled: ribbon.workspace ? ribbon.workspace.canActOnMarkedRows : false
            text: "Publish"
            symbol: "arrow.up.circle"
            inProgress: ribbon.workspace ? ribbon.workspace.showsPublishProgress : false
            progressText: ribbon.workspace ? ribbon.workspace.publishTitle : ""
            onClicked: ribbon.workspace.publishMarked()
        }
        DraftRibbonButton {
            objectName: "draftQueueUpdate"
            width: Math.max(84, Math.min(buttons.columnWidth, implicitWidth))
            pillStyle: AppButtonStyle.secondary
            enabled: ribbon.workspace ? ribbon.workspace.canActOnMarkedRows : false
            text: "Update"
            symbol: "square.stack.3d.up.fill"
            onClicked: ribbon.workspace.updateMarked()
        }
        DraftRibbonButton {
            objectName: "draftQueueSave"
            width: Math.max(84, Math.min(buttons.columnWidth, implicitWidth))
            pillStyle: AppButtonStyle.secondary
            enabled: ribbon.workspace ? ribbon.workspace.canActOnMarkedRows : false
            text: "Save"
            symbol: "doc.badge.plus"
            inProgress: ribbon.workspace ? ribbon.workspace.showsSaveProgress : false
            progressText: ribbon.workspace ? ribbon.workspace.saveTitle : ""
            onClicked: ribbon.workspace.saveMarked()
        }
        DraftRibbonButton {
            objectName: "draftQueueDelete"
            width: Math.max(84, Math.min(buttons.columnWidth, implicitWidth))
            pillStyle: AppButtonStyle.danger
            enabled: ribbon.workspace ? ribbon.workspace.canActOnMarkedRows : false
            text: "Delete"
            symbol: "trash.fill"
            onClicked: ribbon.workspace.requestDeleteMarked()
        }
    }

    DraftRibbonStatusLine {
        objectName: "draftQueueBulkPublishStatus"
        width: parent.width
        text: ribbon.workspace ? ribbon.workspace.bulkPublishStatusMessage : ""
    }
    DraftRibbonStatusLine {
        objectName: "draftQueueMassUpdateStatus"
        width: parent.width
        text: ribbon.workspace ? ribbon.workspace.massUpdateStatusMessage : ""
    }
}
