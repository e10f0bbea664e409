import QtQuick
import QtQuick.Controls
import QuendralMornex

// The Fast ID results table: a header of sortable and static column titles
// over one row per identified group. Every column has a fixed width, so the
// table is at least as wide as its columns (and the minimum of the current
// run setup); a narrower window scrolls it sideways, by Shift and the wheel
// too. The header scrolls away with the rows; rows are made as they come into
// view. Both bars stay in sight while the table holds more than it shows.
Rectangle {
    id: table

    property FastIDResultsWorkspace workspace
    readonly property var columns: workspace ? workspace.columns : []
    readonly property bool showsCategory: workspace ? workspace.showsCategoryColumn : false
    readonly property real rowsWidth: Math.max(width - 12, workspace ? workspace.minimumTableWidth : 0,
                                               workspace ? workspace.columnsWidth : 0)

    radius: 16
    color: AppPalette.withOpacity("white", 0.58)
    border.width: 1
    border.color: AppPalette.stroke
    clip: true

    Flickable {
        id: sideways
        objectName: "fastIDTableFlickable"
        anchors.fill: parent
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: table.rowsWidth + 12
        contentHeight: height
        ScrollBar.horizontal: OverflowScrollBar { objectName: "fastIDTableHorizontalBar" }

        AppListView {
            id: rows
            objectName: "fastIDResultRows"
            x: 6
            width: table.rowsWidth
            height: sideways.height
            topMargin: 6
            bottomMargin: 6
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: table.workspace ? table.workspace.rows : null
            ScrollBar.vertical: verticalBar

            header: Rectangle {
                objectName: "fastIDHeaderRow"
                width: rows.width
                implicitHeight: headerCells.implicitHeight + 20
                radius: 12
                color: AppPalette.surfaceStrong
                border.width: 1
                border.color: AppPalette.stroke

                Row {
                    id: headerCells
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12

                    Repeater {
                        model: table.columns

                        Item {
                            id: cell
                            required property var modelData
                            objectName: "fastIDHeader_" + modelData.title
                            readonly property color tint: modelData.isActive ? AppPalette.accent : AppPalette.ink
                            width: modelData.width
                            implicitHeight: Math.max(title.implicitHeight, arrow.implicitHeight)
                            height: implicitHeight

                            Row {
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.left: cell.modelData.isTrailing ? undefined : parent.left
                                anchors.right: cell.modelData.isTrailing ? parent.right : undefined
                                spacing: 6

                                Text {
                                    id: title
                                    objectName: "fastIDHeaderTitle_" + cell.modelData.title
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: cell.modelData.title
                                    textFormat: Text.PlainText
                                    font: AppFonts.font(AppFonts.demiBold, 11)
                                    color: cell.modelData.isSortable ? cell.tint : AppPalette.ink
                                    maximumLineCount: 1
                                }
                                Text {
                                    id: arrow
                                    objectName: "fastIDHeaderArrow_" + cell.modelData.title
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: cell.modelData.isActive
                                    text: cell.modelData.isActive ? AppSymbols.glyph(cell.modelData.arrowSymbol) : ""
                                    textFormat: Text.PlainText
                                    font: AppSymbols.font(10)
                                    color: cell.tint
                                }
                            }

                            TapHandler {
                                enabled: cell.modelData.isSortable
                                onTapped: table.workspace.toggleSort(cell.modelData.field)
                            }
                        }
                    }
                }
            }

            delegate: FastIDResultRow {
                required property int index
                required property var model
                width: rows.width
                workspace: table.workspace
                showsCategory: table.showsCategory
                rowIndex: index
                rowID: model.rowID
                entryNumber: model.entryNumber
                itemText: model.itemText
                photoCountText: model.photoCountText
                thumbnailURL: model.thumbnailURL
                rotationDegrees: model.rotationDegrees
                categoryText: model.categoryText
                lowPriceText: model.lowPriceText
                highPriceText: model.highPriceText
                canVerifyPrice: model.canVerifyPrice
                confidenceLabel: model.confidenceLabel
                confidenceTint: model.confidenceTint
                notesText: model.notesText
                isFailed: model.isFailed
                stripe: model.stripe
            }
        }
    }

    OverflowScrollBar {
        id: verticalBar
        objectName: "fastIDTableVerticalBar"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        orientation: Qt.Vertical
    }

    SidewaysWheelArea {
        anchors.fill: parent
        flickable: sideways
    }
}
