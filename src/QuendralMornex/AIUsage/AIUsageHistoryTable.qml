import QtQuick
import QtQuick.Controls
import QuendralMornex

// The AI usage history: a header band and one row per report that passes the
// filters, newest first, each with an "Open" button. The table keeps its
// full width (at least 1490) and scrolls sideways inside its card, by Shift
// and the wheel too; rows are made as they scroll into view, and each row's
// "Open" button as its column does: out of view, it is made in the turns
// after the row's, so that the turn the reports land in makes what shows.
Flickable {
    id: table

    property AIUsageWorkspace workspace
    readonly property real tableWidth: Math.max(1490, header.implicitWidth)

    clip: true
    // Scrolled to its end, the rows stop short of their bar, which would lie over their edges.
    contentWidth: tableWidth + (rowsBar.visible ? rowsBar.width + 4 : 0)
    // The bar comes and goes with the rows (a filter, or none at all while the
    // table is hidden behind a report's details or another screen), and the
    // room for it with it: a table at its end stays at its end, so that the
    // bar, once back, does not lie over the rows' edges.
    property real contentWidthBefore: 0
    onContentWidthChanged: {
        contentX = FieldEditorRules.offsetAfterContentChange(contentX, contentWidthBefore, contentWidth, width)
        contentWidthBefore = contentWidth
    }
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.horizontal: OverflowScrollBar {}

    Rectangle {
        id: header
        objectName: "aiUsageHistoryHeader"
        width: table.tableWidth
        implicitWidth: headerRow.implicitWidth + 24
        height: headerRow.implicitHeight + 20
        radius: 12
        color: AppPalette.surfaceStrong

        Row {
            id: headerRow
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            AIUsageCell { fonts: cellFonts; header: true; cellWidth: 180; text: "Ended" }
            AIUsageCell { fonts: cellFonts; header: true; cellWidth: 150; text: "Area" }
            AIUsageCell { fonts: cellFonts; header: true; cellWidth: 190; text: "Action" }
            AIUsageCell { fonts: cellFonts; header: true; cellWidth: 300; text: "Provider / Model" }
            AIUsageCell { fonts: cellFonts; header: true; cellWidth: 72; trailing: true; text: "Items" }
            AIUsageCell { fonts: cellFonts; header: true; cellWidth: 120; trailing: true; text: "Input" }
            AIUsageCell { fonts: cellFonts; header: true; cellWidth: 120; trailing: true; text: "Cached" }
            AIUsageCell { fonts: cellFonts; header: true; cellWidth: 120; trailing: true; text: "Output" }
            AIUsageCell { fonts: cellFonts; header: true; cellWidth: 130; text: "Estimated Cost" }
            AIUsageCell { id: openHeader; fonts: cellFonts; header: true; cellWidth: 78; text: "" }
        }
    }

    AIUsageCellFonts {
        id: cellFonts
    }

    // Whether the "Open" column lies in view: header and rows share their columns' places.
    readonly property bool openColumnShows: {
        const left = headerRow.x + openHeader.x
        return left < contentX + width && left + openHeader.width > contentX
    }

    // The height of a row's "Open" button before the row has made its own, so
    // that a row is as tall from its first frame as once its button is in.
    PillButton {
        id: openSizer
        visible: false
        pillStyle: AppButtonStyle.ghost
        text: "Open"
    }

    AppListView {
        id: rows
        objectName: "aiUsageHistoryRows"
        y: header.height + 8
        width: table.tableWidth
        height: table.height - y - 12
        clip: true
        spacing: 8
        boundsBehavior: Flickable.StopAtBounds
        // No rows made beyond the shown ones: the first show makes what it shows.
        cacheBuffer: 0
        // No rows while the table is hidden: a new report then redraws nothing.
        model: table.workspace && table.visible ? table.workspace.reports : null
        ScrollBar.vertical: rowsBar

        delegate: Rectangle {
            id: row
            required property int index
            required property string ended
            required property string area
            required property string action
            required property string providerModel
            required property string items
            required property string input
            required property string cached
            required property string output
            required property string cost

            objectName: "aiUsageHistoryRow_" + index
            width: rows.width
            height: cells.implicitHeight + 24
            radius: 12
            color: AppPalette.withOpacity("white", 0.9)
            border.width: 1
            border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.12)

            Row {
                id: cells
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                AIUsageCell { fonts: cellFonts; cellWidth: 180; text: row.ended }
                AIUsageCell { fonts: cellFonts; cellWidth: 150; text: row.area }
                AIUsageCell { fonts: cellFonts; cellWidth: 190; text: row.action }
                AIUsageCell { fonts: cellFonts; objectName: "aiUsageHistoryProviderModel_" + row.index; cellWidth: 300; text: row.providerModel }
                AIUsageCell { fonts: cellFonts; cellWidth: 72; trailing: true; monospaced: true; text: row.items }
                AIUsageCell { fonts: cellFonts; objectName: "aiUsageHistoryInput_" + row.index; cellWidth: 120; trailing: true; monospaced: true; text: row.input }
                AIUsageCell { fonts: cellFonts; cellWidth: 120; trailing: true; monospaced: true; text: row.cached }
                AIUsageCell { fonts: cellFonts; cellWidth: 120; trailing: true; monospaced: true; text: row.output }
                AIUsageCell { fonts: cellFonts; objectName: "aiUsageHistoryCost_" + row.index; cellWidth: 130; text: row.cost }
                Item {
                    width: 78
                    height: openSizer.implicitHeight
                    // Made at once where its column shows, else in the turns that
                    // follow; scrolled or sized into view, it is finished there and then.
                    Loader {
                        asynchronous: !table.openColumnShows
                        sourceComponent: PillButton {
                            objectName: "aiUsageHistoryOpen_" + row.index
                            pillStyle: AppButtonStyle.ghost
                            text: "Open"
                            onClicked: table.workspace.openReport(row.index)
                        }
                    }
                }
            }
        }
    }

    // Beside the table's edge, not the rows' own: the rows are as wide as every column.
    OverflowScrollBar {
        id: rowsBar
        parent: table
        x: table.width - width
        y: rows.y
        height: rows.height
        orientation: Qt.Vertical
    }

    SidewaysWheelArea {
        parent: table
        anchors.fill: parent
        flickable: table
    }
}
