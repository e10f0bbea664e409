import QtQuick
import QtQuick.Controls
import QuendralMornex

// The AI usage history's filter bar: the Date, Area, Action and Provider
// menus, "Reset" while a filter is set, the entry count and the newest
// entry's time; below them the Start and End dates while the date filter is
// Custom. Every rule behind it is the workspace's.
Column {
    id: bar

    property AIUsageWorkspace workspace

    spacing: 8

    // One row: the menus at the leading edge, the rest pushed to the trailing
    // edge, bottoms aligned. Where the two do not fit side by side, the
    // trailing group gives way to a line of its own below the menus rather
    // than lying over them.
    Item {
        id: filterRow
        objectName: "aiUsageFilterRow"
        readonly property bool wraps: menus.implicitWidth + 10 + trailingItems.implicitWidth > width

        width: bar.width
        height: wraps ? menus.implicitHeight + bar.spacing + trailingItems.implicitHeight
                      : Math.max(menus.implicitHeight, trailingItems.implicitHeight)

        Row {
            id: menus
            y: filterRow.wraps ? 0 : filterRow.height - height
            spacing: 10

            AIUsageFilterMenu {
                namePrefix: "aiUsageDateFilter"
                title: "Date"
                minWidth: 112
                value: bar.workspace ? bar.workspace.dateValue : ""
                options: bar.workspace ? bar.workspace.dateOptions : []
                onChosen: (index) => bar.workspace.chooseDateFilter(index)
            }
            AIUsageFilterMenu {
                namePrefix: "aiUsageAreaFilter"
                title: "Area"
                minWidth: 132
                value: bar.workspace ? bar.workspace.areaValue : ""
                options: bar.workspace ? bar.workspace.areaOptions : []
                onChosen: (index) => bar.workspace.chooseAreaFilter(index)
            }
            AIUsageFilterMenu {
                namePrefix: "aiUsageActionFilter"
                title: "Action"
                minWidth: 178
                value: bar.workspace ? bar.workspace.actionValue : ""
                allTitle: "All Actions"
                allChecked: bar.workspace ? bar.workspace.allActionsChecked : true
                options: bar.workspace ? bar.workspace.actionOptions : []
                onChosen: (index) => bar.workspace.chooseActionFilter(index)
            }
            AIUsageFilterMenu {
                namePrefix: "aiUsageProviderFilter"
                title: "Provider"
                minWidth: 146
                value: bar.workspace ? bar.workspace.providerValue : ""
                allTitle: "All Providers"
                allChecked: bar.workspace ? bar.workspace.allProvidersChecked : true
                options: bar.workspace ? bar.workspace.providerOptions : []
                onChosen: (index) => bar.workspace.chooseProviderFilter(index)
            }
        }

        Row {
            id: trailingItems
            x: filterRow.width - width
            y: filterRow.height - height
            spacing: 10

            PillButton {
                objectName: "aiUsageResetFilters"
                anchors.verticalCenter: parent.verticalCenter
                visible: bar.workspace ? bar.workspace.hasActiveFilters : false
                pillStyle: AppButtonStyle.ghost
                text: "Reset"
                onClicked: bar.workspace.resetFilters()
            }
            AIUsageInfoBadge {
                objectName: "aiUsageEntryCount"
                anchors.verticalCenter: parent.verticalCenter
                text: bar.workspace ? bar.workspace.entryCountText : ""
            }
            AIUsageInfoBadge {
                objectName: "aiUsageLatestEntry"
                anchors.verticalCenter: parent.verticalCenter
                visible: text !== ""
                text: bar.workspace ? bar.workspace.latestEntryText : ""
            }
        }
    }

    Row {
        id: customRange
        objectName: "aiUsageCustomRange"
        visible: bar.workspace ? bar.workspace.showsCustomRange : false
        topPadding: 2

        // The two dates, their calendars and shadows are made when Custom is
        // first chosen, and kept: most first shows never have them.
        MadeWhenShownLoader {
            sourceComponent: Row {
                spacing: 12

                AIUsageCustomDateField {
                    namePrefix: "aiUsageStartDate"
                    dateField: bar.workspace ? bar.workspace.customStart : null
                }
                AIUsageCustomDateField {
                    namePrefix: "aiUsageEndDate"
                    dateField: bar.workspace ? bar.workspace.customEnd : null
                }
            }
        }
    }
}
