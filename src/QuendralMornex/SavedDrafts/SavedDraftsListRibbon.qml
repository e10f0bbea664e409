import QtQuick
import QtQuick.Controls
import QuendralMornex

// The controls above the saved drafts list: the counts, the search, the
// readiness, created and sort menus, the bulk buttons and the two status
// lines of the last bulk publish and mass update. Every rule behind them is
// the workspace's.
DraftWorkspaceRibbonShell {
    id: ribbon
    liesOnBackdrop: true

    property SavedDraftsWorkspace workspace

    DraftWorkspaceRibbonHeader {
        width: parent.width
        title: ribbon.workspace ? ribbon.workspace.title : ""
        accessories: [
            Component {
                DraftRibbonBadge {
                    objectName: "savedDraftsResultsBadge"
                    text: ribbon.workspace ? ribbon.workspace.resultsBadgeText : ""
                    systemImage: ribbon.workspace ? ribbon.workspace.resultsBadgeSymbol : "square.stack.3d.up"
                    tint: ribbon.workspace && ribbon.workspace.resultsBadgeIsAccent ? AppPalette.accent : AppPalette.mutedInk
                }
            },
            Component {
                DraftRibbonBadge {
                    objectName: "savedDraftsSelectionBadge"
                    text: ribbon.workspace ? ribbon.workspace.selectionBadgeText : ""
                    systemImage: ribbon.workspace ? ribbon.workspace.selectionBadgeSymbol : "circle"
                    tint: ribbon.workspace && ribbon.workspace.selectionBadgeIsAccent ? AppPalette.accent : AppPalette.mutedInk
                }
            }
        ]
    }

    DraftRibbonSearchField {
        objectName: "savedDraftsSearchField"
        width: parent.width
        placeholder: ribbon.workspace ? ribbon.workspace.searchPlaceholder : ""
        text: ribbon.workspace ? ribbon.workspace.searchText : ""
        onEdited: value => { if (ribbon.workspace) ribbon.workspace.searchText = value }
    }

    DraftRibbonFlowLayout {
        width: parent.width
        spacing: 8
        rowSpacing: 8

        DraftRibbonChoiceMenu {
            objectName: "savedDraftsReadinessMenu"
            title: "Readiness"
            value: ribbon.workspace ? ribbon.workspace.readinessValue : ""
            options: ribbon.workspace ? ribbon.workspace.readinessOptions : []
            optionName: "savedDraftsReadinessOption"
            onChosen: (index) => ribbon.workspace.chooseReadinessFilter(index)
        }
        DraftRibbonChoiceMenu {
            objectName: "savedDraftsDateMenu"
            title: "Created"
            value: ribbon.workspace ? ribbon.workspace.dateValue : ""
            options: ribbon.workspace ? ribbon.workspace.dateOptions : []
            optionName: "savedDraftsDateOption"
            onChosen: (index) => ribbon.workspace.chooseDateFilter(index)
        }
        DraftRibbonChoiceMenu {
            objectName: "savedDraftsSortMenu"
            title: "Sort"
            value: ribbon.workspace ? ribbon.workspace.sortValue : ""
            options: ribbon.workspace ? ribbon.workspace.sortOptions : []
            optionName: "savedDraftsSortOption"
            onChosen: (index) => ribbon.workspace.chooseSortMode(index)
        }
        RunActionBarButton {
            objectName: "savedDraftsClearFilters"
            visible: ribbon.workspace ? ribbon.workspace.hasActiveFilters : false
            enabled: ribbon.workspace ? ribbon.workspace.canClearFilters : false
            pillStyle: AppButtonStyle.ghost
            text: "Clear Filters"
            onClicked: ribbon.workspace.resetSavedDraftListControls()
        }
    }

    DraftRibbonFlowLayout {
        width: parent.width
        spacing: 8
        rowSpacing: 8

        RunActionBarButton {
            objectName: "savedDraftsSelectVisible"
            width: Math.min(160, Math.max(106, implicitWidth))
            pillStyle: AppButtonStyle.ghost
            enabled: ribbon.workspace ? ribbon.workspace.canSelectVisible : false
            text: ribbon.workspace ? ribbon.workspace.selectVisibleTitle : "Select Visible"
            symbol: ribbon.workspace ? ribbon.workspace.selectVisibleSymbol : "checklist"
            onClicked: ribbon.workspace.toggleSelectAllSavedDraftsForBulkSelection()
        }
        PillButton {
            id: publishButton
            objectName: "savedDraftsPublish"
            width: Math.min(160, Math.max(106, implicitWidth))
            readonly property bool publishing: ribbon.workspace ? ribbon.workspace.isPublishingSelectedDrafts : false
            pillStyle: AppButtonStyle.primary
            enabled: ribbon.workspace ? ribbon.workspace.canActOnMarkedDrafts : false
            text: publishing ? "Publishing..." : "Publish"
            onClicked: ribbon.workspace.publishMarkedDrafts()
            contentItem: Row {
                spacing: 6
                AppBusyIndicator {
                    objectName: "savedDraftsPublishProgress"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: publishButton.publishing
                    running: visible
                    width: 14
                    height: 14
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !publishButton.publishing
                    text: AppSymbols.glyph("arrow.up.circle")
                    textFormat: Text.PlainText
                    font: AppSymbols.font(publishButton.font.pixelSize > 0 ? publishButton.font.pixelSize + 1 : 13)
                    color: publishButton.look.foreground
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: publishButton.text
                    textFormat: Text.PlainText
                    font: publishButton.font
                    color: publishButton.look.foreground
                }
            }
        }
        RunActionBarButton {
            objectName: "savedDraftsUpdate"
            width: Math.min(160, Math.max(106, implicitWidth))
            pillStyle: AppButtonStyle.secondary
            enabled: ribbon.workspace ? ribbon.workspace.canActOnMarkedDrafts : false
            text: "Update"
            symbol: "square.stack.3d.up.fill"
            onClicked: ribbon.workspace.updateMarkedDrafts()
        }
        RunActionBarButton {
            objectName: "savedDraftsDelete"
            width: Math.min(160, Math.max(106, implicitWidth))
            pillStyle: AppButtonStyle.danger
            enabled: ribbon.workspace ? ribbon.workspace.canActOnMarkedDrafts : false
            text: "Delete"
            symbol: "trash.fill"
            onClicked: ribbon.workspace.requestDeleteMarkedDrafts()
        }
    }

    DraftRibbonStatusLine {
        objectName: "savedDraftsBulkPublishStatus"
        width: parent.width
        text: ribbon.workspace ? ribbon.workspace.bulkPublishStatusMessage : ""
    }
    DraftRibbonStatusLine {
        objectName: "savedDraftsMassUpdateStatus"
        width: parent.width
        text: ribbon.workspace ? ribbon.workspace.massUpdateStatusMessage : ""
    }
}
