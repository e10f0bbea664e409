import QtQuick
import QtQuick.Controls
import QuendralMornex

// The bulk listings table: the header of eight columns over the rows, its
// columns sharing the card's width (the item column gives way first, then
// every column narrows, each header's title wrapping between its words), so
// that every header reads whole and nothing hides sideways. Only a card
// narrower than every column's least width scrolls the header and the rows
// sideways together, by Shift and the wheel too; the rows scroll up and down,
// built as they come into view.
Item {
    id: table

    property SellerListingsWorkspace workspace
    readonly property var headers: workspace ? workspace.tableHeaders : []
    readonly property var cellWidths: workspace ? workspace.tableCellWidths(width) : []
    readonly property real columnsWidth: {
        let total = 0
        for (let i = 0; i < cellWidths.length; ++i) total += cellWidths[i]
        return total
    }

    clip: true
    // Every row shows its dates on one line, or each date over its time, as the width gives them room.
    onWidthChanged: if (workspace) workspace.setTableWidth(width)
    onWorkspaceChanged: if (workspace) workspace.setTableWidth(width)

    Flickable {
        id: sideways
        objectName: "sellerListingsTableFlickable"
        anchors.fill: parent
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: Math.max(width, table.columnsWidth)
        contentHeight: height
        ScrollBar.horizontal: OverflowScrollBar {}

        Column {
            width: sideways.contentWidth
            height: sideways.height

            Row {
                id: header
                objectName: "sellerListingsTableHeader"
                topPadding: 6
                bottomPadding: 6
                // Every cell as tall as the tallest title, each title centred in it.
                readonly property real cellHeight: {
                    let tallest = 0
                    for (let i = 0; i < children.length; ++i) {
                        const needed = children[i].neededHeight
                        if (needed !== undefined)
                            tallest = Math.max(tallest, needed)
                    }
                    return tallest
                }

                Repeater {
                    model: table.headers

                    Item {
                        id: cell
                        required property var modelData
                        required property int index
                        objectName: "sellerListingsHeader_" + modelData.title
                        readonly property color tint: modelData.isActive ? AppPalette.accent : AppPalette.mutedInk
                        width: table.cellWidths.length > cell.index ? table.cellWidths[cell.index] : 0
                        readonly property real neededHeight: Math.max(titleText.height, mark.implicitHeight) + 16
                        height: header.cellHeight

                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.left: cell.modelData.isTrailing ? undefined : parent.left
                            anchors.right: cell.modelData.isTrailing ? parent.right : undefined
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            spacing: 6

                            // A narrow column wraps its title between words.
                            Text {
                                id: titleText
                                objectName: "sellerListingsHeaderTitle_" + cell.modelData.title
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth,
                                                cell.width - 20 - (mark.visible ? mark.implicitWidth + 6 : 0))
                                text: cell.modelData.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                horizontalAlignment: cell.modelData.isTrailing ? Text.AlignRight : Text.AlignLeft
                                font: AppFonts.font(AppFonts.demiBold, 12)
                                color: cell.modelData.isSortable ? cell.tint : AppPalette.mutedInk
                            }

                            Text {
                                id: mark
                                objectName: "sellerListingsSortMark_" + cell.modelData.title
                                anchors.verticalCenter: parent.verticalCenter
                                visible: cell.modelData.isSortable
                                text: cell.modelData.isSortable ? AppSymbols.glyph(cell.modelData.systemImage) : ""
                                textFormat: Text.PlainText
                                font: AppSymbols.font(10)
                                color: cell.tint
                                opacity: cell.modelData.isActive ? 1.0 : 0.78
                            }
                        }

                        TapHandler {
                            enabled: cell.modelData.isSortable
                            onTapped: table.workspace.toggleSort(cell.modelData.field)
                        }
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: AppPalette.stroke
            }

            AppListView {
                id: rows
                objectName: "sellerListingsRows"
                width: parent.width
                height: parent.height - header.height - 1
                topMargin: 4
                bottomMargin: 4
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: table.workspace ? table.workspace.rows : null
                reuseItems: true
                // Rows are made or refilled only as they come into view: a search key
                // that swaps the rows shown fills no rows beyond the table's edges.
                cacheBuffer: 0
                ScrollBar.vertical: rowsBar

                // At its top the table shows the first rows of any list, so the rows
                // it holds can take the listings a search brings in: made anew, each
                // would cost a row before the table set aside those pushed out.
                Binding {
                    target: table.workspace ? table.workspace.rows : null
                    property: "shownFromTop"
                    value: rows.atYBeginning
                }

                // The roles fill the row's own properties as the row is made or
                // taken for another listing: no binding per value, no model object.
                delegate: SellerListingsTableRow {
                    required property int index
                    cellWidths: table.cellWidths
                    required listingID
                    required displayTitle
                    required itemIDText
                    required priceText
                    required availableText
                    required soldText
                    required skuText
                    required timeListedText
                    required startDateText
                    required endDateText
                    required imageURL
                    required isSelected
                    required isRefreshing
                    required canViewOnEbay
                    width: rows.width
                    workspace: table.workspace
                    rowIndex: index
                }
            }
        }
    }

    // Beside the table's edge, not the rows' own: the rows are as wide as every column.
    OverflowScrollBar {
        id: rowsBar
        objectName: "sellerListingsRowsBar"
        y: rows.y
        height: rows.height
        anchors.right: parent.right
        orientation: Qt.Vertical
    }

    SidewaysWheelArea {
        anchors.fill: parent
        flickable: sideways
    }
}
