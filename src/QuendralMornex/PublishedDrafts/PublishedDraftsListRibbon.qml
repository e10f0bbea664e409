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

        DraftRibbonChoiceMenu {
            objectName: "publishedEnvironmentMenu"
            title: "Environment"
            value: ribbon.workspace ? ribbon.workspace.environmentValue : ""
            options: ribbon.workspace ? ribbon.workspace.environmentOptions : []
            optionName: "publishedEnvironmentOption"
            onChosen: (index) => ribbon.workspace.chooseEnvironmentFilter(index)
        }
        DraftRibbonChoiceMenu {
            objectName: "publishedDateMenu"
            title: "Published"
            value: ribbon.workspace ? ribbon.workspace.dateValue : ""
            options: ribbon.workspace ? ribbon.workspace.dateOptions : []
            optionName: "publishedDateOption"
            onChosen: (index) => ribbon.workspace.chooseDateFilter(index)
        }
        DraftRibbonChoiceMenu {
            objectName: "publishedSortMenu"
            title: "Sort"
            value: ribbon.workspace ? ribbon.workspace.sortValue : ""
            options: ribbon.workspace ? ribbon.workspace.sortOptions : []
            optionName: "publishedSortOption"
            onChosen: (index) => ribbon.workspace.chooseSortMode(index)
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

    DraftRibbonStatusLine {
        objectName: "publishedStatusLine"
        width: parent.width
        text: ribbon.workspace ? ribbon.workspace.statusMessage : ""
    }
}
