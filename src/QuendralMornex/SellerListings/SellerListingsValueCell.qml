import QtQuick
import QuendralMornex

// One value cell of the listings table: the text in the column's colour,
// framed to the column's width and alignment, 10 points in from either side.
Item {
    id: cell

    property string value
    property real columnWidth: 100
    property bool isTrailing: false
    property color tint: AppPalette.ink

    width: columnWidth + 20
    implicitHeight: label.implicitHeight
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined

    Text {
        id: label
        x: 10
        width: cell.columnWidth
        text: cell.value.trim()
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.medium, 11)
        color: cell.tint
        wrapMode: Text.Wrap
        horizontalAlignment: cell.isTrailing ? Text.AlignRight : Text.AlignLeft
    }
}
