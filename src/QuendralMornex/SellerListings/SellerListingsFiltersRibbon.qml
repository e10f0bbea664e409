import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The filters ribbon over the listings: the results badge and "Clear Filters",
// the search field, and the custom label and age menus. Every control writes
// the workspace's pane state; the workspace filters.
DraftWorkspaceRibbonShell {
    id: ribbon

    property SellerListingsWorkspace workspace

    RowLayout {
        width: parent.width
        spacing: 10

        SellerListingsRibbonBadge {
            objectName: "sellerListingsResultsBadge"
            text: ribbon.workspace ? ribbon.workspace.resultsBadgeText : ""
            systemImage: ribbon.workspace ? ribbon.workspace.resultsBadgeSystemImage : "shippingbox"
            tint: ribbon.workspace ? AppPalette[ribbon.workspace.resultsBadgeTint] : AppPalette.mutedInk
        }

        Item { Layout.fillWidth: true }

        PillButton {
            objectName: "sellerListingsClearFilters"
            visible: ribbon.workspace ? ribbon.workspace.hasActiveFilters : false
            pillStyle: AppButtonStyle.ghost
            text: "Clear Filters"
            onClicked: ribbon.workspace.resetFilters()
        }
    }

    DraftRibbonSearchField {
        objectName: "sellerListingsSearchField"
        width: parent.width
        placeholder: "Search title, item ID, SKU, or price"
        text: ribbon.workspace ? ribbon.workspace.searchText : ""
        onEdited: value => { if (ribbon.workspace) ribbon.workspace.searchText = value }
    }

    Flow {
        width: parent.width
        spacing: 8

        DraftRibbonMenuControl {
            objectName: "sellerListingsCustomLabelMenu"
            width: Math.max(118, implicitWidth)
            title: "Custom Label"
            value: ribbon.workspace ? ribbon.workspace.customLabelFilterTitle : ""

            AppMenuItem { objectName: "sellerListingsCustomLabelOption_0"; text: ribbon.workspace ? ribbon.workspace.customLabelFilterOptions[0] : ""; onTriggered: ribbon.workspace.setCustomLabelFilter(0) }
            AppMenuItem { objectName: "sellerListingsCustomLabelOption_1"; text: ribbon.workspace ? ribbon.workspace.customLabelFilterOptions[1] : ""; onTriggered: ribbon.workspace.setCustomLabelFilter(1) }
            AppMenuItem { objectName: "sellerListingsCustomLabelOption_2"; text: ribbon.workspace ? ribbon.workspace.customLabelFilterOptions[2] : ""; onTriggered: ribbon.workspace.setCustomLabelFilter(2) }
        }

        DraftRibbonMenuControl {
            objectName: "sellerListingsAgeMenu"
            width: Math.max(118, implicitWidth)
            title: "Age"
            value: ribbon.workspace ? ribbon.workspace.ageFilterTitle : ""

            AppMenuItem { objectName: "sellerListingsAgeOption_0"; text: ribbon.workspace ? ribbon.workspace.ageFilterOptions[0] : ""; onTriggered: ribbon.workspace.setAgeFilter(0) }
            AppMenuItem { objectName: "sellerListingsAgeOption_1"; text: ribbon.workspace ? ribbon.workspace.ageFilterOptions[1] : ""; onTriggered: ribbon.workspace.setAgeFilter(1) }
            AppMenuItem { objectName: "sellerListingsAgeOption_2"; text: ribbon.workspace ? ribbon.workspace.ageFilterOptions[2] : ""; onTriggered: ribbon.workspace.setAgeFilter(2) }
            AppMenuItem { objectName: "sellerListingsAgeOption_3"; text: ribbon.workspace ? ribbon.workspace.ageFilterOptions[3] : ""; onTriggered: ribbon.workspace.setAgeFilter(3) }
            AppMenuItem { objectName: "sellerListingsAgeOption_4"; text: ribbon.workspace ? ribbon.workspace.ageFilterOptions[4] : ""; onTriggered: ribbon.workspace.setAgeFilter(4) }
        }
    }
}
