import QtQuick
import QtQuick.Controls
import QuendralMornex

// The ribbon above the Fast ID results: the title with the run's counts,
// the sort (changed in the table's header), the run's AI usage and "Export
// CSV", then the notice that AI prices are estimates.
DraftWorkspaceRibbonShell {
    id: ribbon

    property FastIDResultsWorkspace workspace
    property RunUsageRibbon usageRibbon
    readonly property var badges: workspace ? workspace.countBadges : []

    DraftWorkspaceRibbonHeader {
        objectName: "fastIDRibbonHeader"
        width: parent.width
        title: "Fast ID Results"
        accessories: ribbon.badges.length > 2
                     ? [groupsBadge, identifiedBadge, failedBadge, sortBadge, usageBadgesSlot, exportButton]
                     : [groupsBadge, identifiedBadge, sortBadge, usageBadgesSlot, exportButton]
    }

    ListingPricingEstimateNotice {
        objectName: "fastIDPricingNotice"
        width: parent.width
        text: ribbon.workspace ? ribbon.workspace.pricingEstimateNotice : ""
    }

    Component {
        id: groupsBadge
        DraftRibbonBadge {
            objectName: "fastIDGroupsBadge"
            text: ribbon.badges.length > 0 ? ribbon.badges[0].text : ""
            systemImage: ribbon.badges.length > 0 ? ribbon.badges[0].systemImage : ""
            tint: AppPalette.accent
        }
    }
    Component {
        id: identifiedBadge
        DraftRibbonBadge {
            objectName: "fastIDIdentifiedBadge"
            text: ribbon.badges.length > 1 ? ribbon.badges[1].text : ""
            systemImage: ribbon.badges.length > 1 ? ribbon.badges[1].systemImage : ""
            tint: AppPalette.success
        }
    }
    Component {
        id: failedBadge
        DraftRibbonBadge {
            objectName: "fastIDFailedBadge"
            text: ribbon.badges.length > 2 ? ribbon.badges[2].text : ""
            systemImage: ribbon.badges.length > 2 ? ribbon.badges[2].systemImage : ""
            tint: AppPalette.danger
        }
    }
    Component {
        id: sortBadge
        DraftRibbonBadge {
            objectName: "fastIDSortBadge"
            text: ribbon.workspace ? ribbon.workspace.sortBadgeText : ""
            systemImage: ribbon.workspace ? ribbon.workspace.sortBadgeSymbol : "arrow.up"
            tint: AppPalette.mutedInk
        }
    }
    // The run's AI usage badges and "AI Usage" (nothing, and no room, without its report).
    Component {
        id: usageBadgesSlot
        Item {
            id: usageSlot
            objectName: "fastIDRibbonUsageBadgesSlot"
            readonly property RunUsageRibbon usage: ribbon.usageRibbon
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height

            RunUsageRibbonBadges {
                objectName: "fastIDRunUsageBadges"
                ribbon: usageSlot.usage
            }
        }
    }
    Component {
        id: exportButton
        DraftRibbonButton {
            objectName: "fastIDExportCSVButton"
            pillStyle: AppButtonStyle.secondary
            text: "Export CSV"
            symbol: "square.and.arrow.up"
            enabled: ribbon.workspace ? ribbon.workspace.canExportResults : false
            onClicked: ribbon.workspace.exportResultsCSV()
        }
    }
}
