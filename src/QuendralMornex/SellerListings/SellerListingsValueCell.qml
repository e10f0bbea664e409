import QtQuick
import QuendralMornex

// One value cell of the listings table: the text in the column's colour,
// framed to the column's width and alignment, 10 points in from either side.
Text {
    id: cell

    property string value
    property real columnWidth: 100
    property bool isTrailing: false
    property color tint: AppPalette.ink

    // One text, padded, in place of a frame around a text: a search that
    // brings rows makes seven of these a row.
    width: columnWidth + 20
    leftPadding: 10
    rightPadding: 10
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    // The rows hand it trimmed.
    text: value
    textFormat: Text.PlainText
    font: AppFonts.font(AppFonts.medium, 11)
    color: tint
    wrapMode: Text.Wrap
    horizontalAlignment: isTrailing ? Text.AlignRight : Text.AlignLeft
}
