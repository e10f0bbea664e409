import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// One stored AI usage report in full: the title card, the summary cards, the
// call's times and item counts, and its items in item-number order, all in
// one scroller that runs down the page. The items table keeps its full width
// (at least 1110) and scrolls only sideways inside its card, by Shift and the
// wheel too; each of its rows is there as the page scrolls down to it.
Flickable {
    id: detailView

    property UsageReportDetail detail

    clip: true
    contentWidth: width
    contentHeight: cards.implicitHeight + 8
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: OverflowScrollBar { id: pageBar; objectName: "aiUsageDetailScrollBar" }

    function accentColor(role) {
        switch (role) {
        case "accent": return AppPalette.accent;
        case "mutedInk": return AppPalette.mutedInk;
        case "warning": return AppPalette.warning;
        case "success": return AppPalette.success;
        default: return AppPalette.ink;
        }
    }

    ColumnLayout {
        id: cards
        x: 2
        // Clear of the page's bar while it shows, which would lie over the cards' edges.
        width: detailView.width - 4 - (pageBar.visible ? pageBar.width + 2 : 0)
        spacing: 12

        PanelCard {
            Layout.fillWidth: true
            implicitHeight: headerColumn.implicitHeight + 28
            Column {
                id: headerColumn
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 5
                Text {
                    objectName: "aiUsageDetailTitle"
                    width: parent.width
                    text: detailView.detail ? detailView.detail.title : ""
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 20)
                    color: AppPalette.ink
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "aiUsageDetailSubtitle"
                    width: parent.width
                    text: detailView.detail ? detailView.detail.subtitle : ""
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.medium, 12)
                    color: AppPalette.mutedInk
                    elide: Text.ElideRight
                }
            }
        }

        // Summary cards: as many per line as fit at 180 or more each, sharing the line's width.
        Flow {
            id: summaryGrid
            objectName: "aiUsageSummaryCards"
            Layout.fillWidth: true
            spacing: 12
            readonly property int perLine: Math.max(1, Math.floor((width + spacing) / (180 + spacing)))
            readonly property real cardWidth: (width - (perLine - 1) * spacing) / perLine

            Repeater {
                model: detailView.detail ? detailView.detail.summaryCards : []
                delegate: PanelCard {
                    required property var modelData
                    required property int index
                    objectName: "aiUsageSummaryCard_" + index
                    width: summaryGrid.cardWidth
                    height: Math.max(108, cardColumn.implicitHeight + 28)
                    Column {
                        id: cardColumn
                        x: 14
                        y: 14
                        width: parent.width - 28
                        spacing: 6
                        Text {
                            text: modelData.title.toUpperCase()
                            textFormat: Text.PlainText
                            font: AppFonts.font(AppFonts.demiBold, 11)
                            color: AppPalette.mutedInk
                        }
                        Text {
                            objectName: "aiUsageSummaryValue_" + modelData.title
                            width: parent.width
                            text: modelData.value
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: AppFonts.font(AppFonts.demiBold, 20)
                            color: detailView.accentColor(modelData.accent)
                        }
                    }
                }
            }
        }

        PanelCard {
            objectName: "aiUsageMetadataCard"
            Layout.fillWidth: true
            implicitHeight: metadataColumn.implicitHeight + 28
            Column {
                id: metadataColumn
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 10
                Text {
                    text: "AI Call Details"
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 16)
                    color: AppPalette.ink
                }
                Repeater {
                    model: detailView.detail ? [detailView.detail.metadataPairs, detailView.detail.cachePairs] : []
                    delegate: Row {
                        id: pairRow
                        required property var modelData
                        required property int index
                        objectName: "aiUsageMetadataRow_" + index
                        visible: modelData.length > 0
                        width: metadataColumn.width
                        spacing: 16
                        Repeater {
                            model: pairRow.modelData
                            delegate: Column {
                                required property var modelData
                                width: (pairRow.width - (pairRow.modelData.length - 1) * 16) / pairRow.modelData.length
                                spacing: 4
                                Text {
                                    text: modelData.title.toUpperCase()
                                    textFormat: Text.PlainText
                                    font: AppFonts.font(AppFonts.demiBold, 10)
                                    color: AppPalette.mutedInk
                                }
                                Text {
                                    objectName: "aiUsageMetadataValue_" + modelData.title
                                    text: modelData.value
                                    textFormat: Text.PlainText
                                    font: AppFonts.font(AppFonts.medium, 13)
                                    color: AppPalette.ink
                                }
                            }
                        }
                    }
                }
            }
        }

        PanelCard {
            objectName: "aiUsageItemsCard"
            Layout.fillWidth: true
            implicitHeight: itemsTable.y + itemsTable.height + 14

            Text {
                id: itemsTitle
                x: 14
                y: 14
                text: "Items"
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 16)
                color: AppPalette.ink
            }

            Flickable {
                id: itemsTable
                objectName: "aiUsageItemsTable"
                x: 14
                y: itemsTitle.y + itemsTitle.height + 8
                width: parent.width - 28
                // Room below the rows for the sideways bar.
                height: itemColumn.implicitHeight + 12
                readonly property real tableWidth: Math.max(1110, itemHeader.implicitWidth)

                // The item rows' values a size up from the history's.
                AIUsageCellFonts {
                    id: itemFonts
                    size: 13
                }
                clip: true
                contentWidth: tableWidth
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.horizontal: OverflowScrollBar {}

                Column {
                    id: itemColumn
                    objectName: "aiUsageItemRows"
                    width: itemsTable.tableWidth
                    spacing: 8

                    Rectangle {
                        id: itemHeader
                        width: itemsTable.tableWidth
                        implicitWidth: itemHeaderRow.implicitWidth + 20
                        height: itemHeaderRow.implicitHeight + 20
                        radius: 12
                        color: AppPalette.surfaceStrong
                        Row {
                            id: itemHeaderRow
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 12
                            AIUsageCell { fonts: itemFonts; header: true; cellWidth: 50; trailing: true; text: "#" }
                            AIUsageCell { fonts: itemFonts; header: true; cellWidth: 360; text: "Item" }
                            AIUsageCell { fonts: itemFonts; header: true; cellWidth: 90; trailing: true; text: "Photos" }
                            AIUsageCell { fonts: itemFonts; header: true; cellWidth: 120; text: "Status" }
                            AIUsageCell { fonts: itemFonts; header: true; cellWidth: 130; trailing: true; text: "Input" }
                            AIUsageCell { fonts: itemFonts; header: true; cellWidth: 120; trailing: true; text: "Cached" }
                            AIUsageCell { fonts: itemFonts; header: true; cellWidth: 130; trailing: true; text: "Output" }
                            AIUsageCell { fonts: itemFonts; header: true; cellWidth: 150; text: "Estimated Cost" }
                        }
                    }

                    Repeater {
                        model: detailView.detail ? detailView.detail.items : null

                        delegate: Rectangle {
                            id: itemRow
                            required property int index
                            required property string number
                            required property string name
                            required property string photos
                            required property string status
                            required property bool isFailed
                            required property string input
                            required property string cached
                            required property string output
                            required property string cost

                            objectName: "aiUsageItemRow_" + index
                            width: itemsTable.tableWidth
                            height: itemCells.implicitHeight + 20
                            radius: 12
                            color: AppPalette.withOpacity("white", 0.9)
                            border.width: 1
                            border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.12)

                            Row {
                                id: itemCells
                                x: 10
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 12
                                AIUsageCell { fonts: itemFonts; objectName: "aiUsageItemNumber_" + itemRow.index; cellWidth: 50; trailing: true; text: itemRow.number }
                                AIUsageCell { fonts: itemFonts; objectName: "aiUsageItemName_" + itemRow.index; cellWidth: 360; text: itemRow.name }
                                AIUsageCell { fonts: itemFonts; cellWidth: 90; trailing: true; text: itemRow.photos }
                                Item {
                                    width: 120
                                    height: statusBadge.height
                                    anchors.verticalCenter: parent.verticalCenter
                                    Rectangle {
                                        id: statusBadge
                                        objectName: "aiUsageItemStatus_" + itemRow.index
                                        readonly property color tint: itemRow.isFailed ? AppPalette.danger : AppPalette.success
                                        width: statusText.implicitWidth + 20
                                        height: statusText.implicitHeight + 12
                                        radius: height / 2
                                        color: AppPalette.withOpacity("white", 0.96)
                                        border.width: 1
                                        border.color: AppPalette.withOpacity(tint, 0.3)
                                        Text {
                                            id: statusText
                                            anchors.centerIn: parent
                                            text: itemRow.status
                                            textFormat: Text.PlainText
                                            font: AppFonts.font(AppFonts.demiBold, 11)
                                            color: statusBadge.tint
                                        }
                                    }
                                }
                                AIUsageCell { fonts: itemFonts; cellWidth: 130; trailing: true; monospaced: true; text: itemRow.input }
                                AIUsageCell { fonts: itemFonts; cellWidth: 120; trailing: true; monospaced: true; text: itemRow.cached }
                                AIUsageCell { fonts: itemFonts; cellWidth: 130; trailing: true; monospaced: true; text: itemRow.output }
                                AIUsageCell { fonts: itemFonts; objectName: "aiUsageItemCost_" + itemRow.index; cellWidth: 150; text: itemRow.cost }
                            }
                        }
                    }
                }
            }

            SidewaysWheelArea {
                anchors.fill: itemsTable
                flickable: itemsTable
            }
        }
    }
}
