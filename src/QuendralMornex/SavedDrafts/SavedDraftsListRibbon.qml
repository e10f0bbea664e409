import QtQuick
import QtQuick.Controls
import QuendralMornex

// The controls above the saved drafts list: the counts, the search, the
// readiness, created and sort menus, the bulk buttons and the two status
// lines of the last bulk publish and mass update. Every rule behind them is
// the workspace's.
DraftWorkspaceRibbonShell {
    id: ribbon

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

        DraftRibbonMenuControl {
            objectName: "savedDraftsReadinessMenu"
            width: Math.max(118, implicitWidth)
            title: "Readiness"
            value: ribbon.workspace ? ribbon.workspace.readinessValue : ""
            MenuItem {
                objectName: "savedDraftsReadinessOption_0"
                text: ribbon.workspace ? ribbon.workspace.readinessOptions[0] : ""
                onTriggered: ribbon.workspace.chooseReadinessFilter(0)
            }
            MenuItem {
                objectName: "savedDraftsReadinessOption_1"
                text: ribbon.workspace ? ribbon.workspace.readinessOptions[1] : ""
                onTriggered: ribbon.workspace.chooseReadinessFilter(1)
            }
            MenuItem {
                objectName: "savedDraftsReadinessOption_2"
                text: ribbon.workspace ? ribbon.workspace.readinessOptions[2] : ""
                onTriggered: ribbon.workspace.chooseReadinessFilter(2)
            }
        }
        DraftRibbonMenuControl {
            objectName: "savedDraftsDateMenu"
            width: Math.max(118, implicitWidth)
            title: "Created"
            value: ribbon.workspace ? ribbon.workspace.dateValue : ""
            MenuItem {
                objectName: "savedDraftsDateOption_0"
                text: ribbon.workspace ? ribbon.workspace.dateOptions[0] : ""
                onTriggered: ribbon.workspace.chooseDateFilter(0)
            }
            MenuItem {
                objectName: "savedDraftsDateOption_1"
                text: ribbon.workspace ? ribbon.workspace.dateOptions[1] : ""
                onTriggered: ribbon.workspace.chooseDateFilter(1)
            }
            MenuItem {
                objectName: "savedDraftsDateOption_2"
                text: ribbon.workspace ? ribbon.workspace.dateOptions[2] : ""
                onTriggered: ribbon.workspace.chooseDateFilter(2)
            }
            MenuItem {
                objectName: "savedDraftsDateOption_3"
                text: ribbon.workspace ? ribbon.workspace.dateOptions[3] : ""
                onTriggered: ribbon.workspace.chooseDateFilter(3)
            }
        }
        DraftRibbonMenuControl {
            objectName: "savedDraftsSortMenu"
            width: Math.max(118, implicitWidth)
            title: "Sort"
            value: ribbon.workspace ? ribbon.workspace.sortValue : ""
            MenuItem {
                objectName: "savedDraftsSortOption_0"
                text: ribbon.workspace ? ribbon.workspace.sortOptions[0] : ""
                onTriggered: ribbon.workspace.chooseSortMode(0)
            }
            MenuItem {
                objectName: "savedDraftsSortOption_1"
                text: ribbon.workspace ? ribbon.workspace.sortOptions[1] : ""
                onTriggered: ribbon.workspace.chooseSortMode(1)
            }
            MenuItem {
                objectName: "savedDraftsSortOption_2"
                text: ribbon.workspace ? ribbon.workspace.sortOptions[2] : ""
                onTriggered: ribbon.workspace.chooseSortMode(2)
            }
            MenuItem {
                objectName: "savedDraftsSortOption_3"
                text: ribbon.workspace ? ribbon.workspace.sortOptions[3] : ""
                onTriggered: ribbon.workspace.chooseSortMode(3)
            }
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
                BusyIndicator {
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

    Text {
        objectName: "savedDraftsBulkPublishStatus"
        width: parent.width
        visible: text !== ""
        text: ribbon.workspace ? ribbon.workspace.bulkPublishStatusMessage : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }
    Text {
        objectName: "savedDraftsMassUpdateStatus"
        width: parent.width
        visible: text !== ""
        text: ribbon.workspace ? ribbon.workspace.massUpdateStatusMessage : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }
}
