import QtQuick
import QuendralMornex

// One value cell of the listings table: the row's text, trimmed by the model,
// in the ink colour unless the row gives another, 10 points in from either
// side of its column. The row sets the text and a trailing column's alignment
// as plain values, and the width from its column once: a search that brings
// rows makes seven of these a row, and every binding is made with it.
Text {
    width: 120
    leftPadding: 10
    rightPadding: 10
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    textFormat: Text.PlainText
    font: AppFonts.font(AppFonts.medium, 11)
    color: AppPalette.ink
    wrapMode: Text.Wrap
}
