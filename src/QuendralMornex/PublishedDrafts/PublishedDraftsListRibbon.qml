import QtQuick
import QtQuick.Controls
import QuendralMornex

// The controls above the published history's list: the counts, the search,
// the environment, date and sort menus, the bulk buttons and the line the
// bulk actions report on. Every rule behind them is the workspace's.
DraftWorkspaceRibbonShell {
    id: ribbon

    property PublishedDraftsWorkspace workspace

    DraftWorkspaceRibbonHeader {
        width: parent.width
        title: ribbon.workspace ? ribbon.workspace.title : ""
        accessories: [
            Component {
                PublishedDraftRibbonBadge {
                    objectName: "publishedResultsBadge"
                    text: ribbon.workspace ? ribbon.workspace.resultsBadgeText : ""
                    systemImage: ribbon.workspace ? ribbon.workspace.resultsBadgeSymbol : "shippingbox"
                    tint: ribbon.workspace && ribbon.workspace.resultsBadgeIsAccent ? AppPalette.accent : AppPalette.mutedInk
                }
            },
            Component {
                PublishedDraftRibbonBadge {
                    objectName: "publishedSelectionBadge"
                    text: ribbon.workspace ? ribbon.workspace.selectionBadgeText : ""
                    systemImage: ribbon.workspace ? ribbon.workspace.selectionBadgeSymbol : "circle"
                    tint: ribbon.workspace && ribbon.workspace.selectionBadgeIsAccent ? AppPalette.accent : AppPalette.mutedInk
                }
            }
        ]
    }

    DraftRibbonSearchField {
        objectName: "publishedSearchField"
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
            objectName: "publishedEnvironmentMenu"
            width: Math.max(118, implicitWidth)
            title: "Environment"
            value: ribbon.workspace ? ribbon.workspace.environmentValue : ""
            MenuItem {
                objectName: "publishedEnvironmentOption_0"
                text: ribbon.workspace ? ribbon.workspace.environmentOptions[0] : ""
                onTriggered: ribbon.workspace.chooseEnvironmentFilter(0)
            }
            MenuItem {
                objectName: "publishedEnvironmentOption_1"
                text: ribbon.workspace ? ribbon.workspace.environmentOptions[1] : ""
                onTriggered: ribbon.workspace.chooseEnvironmentFilter(1)
            }
        }
        DraftRibbonMenuControl {
            objectName: "publishedDateMenu"
            width: Math.max(118, implicitWidth)
            title: "Published"
            value: ribbon.workspace ? ribbon.workspace.dateValue : ""
            MenuItem {
                objectName: "publishedDateOption_0"
                text: ribbon.workspace ? ribbon.workspace.dateOptions[0] : ""
                onTriggered: ribbon.workspace.chooseDateFilter(0)
            }
            MenuItem {
                objectName: "publishedDateOption_1"
                text: ribbon.workspace ? ribbon.workspace.dateOptions[1] : ""
                onTriggered: ribbon.workspace.chooseDateFilter(1)
            }
            MenuItem {
                objectName: "publishedDateOption_2"
                text: ribbon.workspace ? ribbon.workspace.dateOptions[2] : ""
                onTriggered: ribbon.workspace.chooseDateFilter(2)
            }
            MenuItem {
                objectName: "publishedDateOption_3"
                text: ribbon.workspace ? ribbon.workspace.dateOptions[3] : ""
                onTriggered: ribbon.workspace.chooseDateFilter(3)
            }
        }
        DraftRibbonMenuControl {
            objectName: "publishedSortMenu"
            width: Math.max(118, implicitWidth)
            title: "Sort"
            value: ribbon.workspace ? ribbon.workspace.sortValue : ""
            MenuItem {
                objectName: "publishedSortOption_0"
                text: ribbon.workspace ? ribbon.workspace.sortOptions[0] : ""
                onTriggered: ribbon.workspace.chooseSortMode(0)
            }
            MenuItem {
                objectName: "publishedSortOption_1"
                text: ribbon.workspace ? ribbon.workspace.sortOptions[1] : ""
                onTriggered: ribbon.workspace.chooseSortMode(1)
            }
            MenuItem {
                objectName: "publishedSortOption_2"
                text: ribbon.workspace ? ribbon.workspace.sortOptions[2] : ""
                onTriggered: ribbon.workspace.chooseSortMode(2)
            }
            MenuItem {
                objectName: "publishedSortOption_3"
                text: ribbon.workspace ? ribbon.workspace.sortOptions[3] : ""
                onTriggered: ribbon.workspace.chooseSortMode(3)
            }
        }
        RunActionBarButton {
            objectName: "publishedClearFilters"
            visible: ribbon.workspace ? ribbon.workspace.hasActiveFilters : false
            pillStyle: AppButtonStyle.ghost
            text: "Clear Filters"
            onClicked: ribbon.workspace.resetPublishedDraftListControls()
        }
    }

    DraftRibbonFlowLayout {
        width: parent.width
        spacing: 8
        rowSpacing: 8

        RunActionBarButton {
            objectName: "publishedSelectVisible"
            pillStyle: AppButtonStyle.ghost
            enabled: ribbon.workspace ? ribbon.workspace.canSelectVisible : false
            text: ribbon.workspace ? ribbon.workspace.selectVisibleTitle : ""
            symbol: ribbon.workspace ? ribbon.workspace.selectVisibleSymbol : ""
            onClicked: ribbon.workspace.toggleSelectAllPublishedDraftsForBulkSelection()
        }
        RunActionBarButton {
            objectName: "publishedDuplicate"
            pillStyle: AppButtonStyle.secondary
            enabled: ribbon.workspace ? ribbon.workspace.hasMarkedRecords : false
            text: "Duplicate"
            symbol: "doc.on.doc"
            onClicked: ribbon.workspace.duplicateMarkedRecords()
        }
        RunActionBarButton {
            objectName: "publishedDelete"
            pillStyle: AppButtonStyle.danger
            enabled: ribbon.workspace ? ribbon.workspace.hasMarkedRecords : false
            text: "Delete"
            symbol: "trash.fill"
            onClicked: ribbon.workspace.requestDeleteMarkedRecords()
        }
    }

    Text {
        objectName: "publishedStatusLine"
        width: parent.width
        visible: text !== ""
        text: ribbon.workspace ? ribbon.workspace.statusMessage : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }
}
