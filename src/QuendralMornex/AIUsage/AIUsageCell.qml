import QtQuick
import QuendralMornex

// One cell of the AI usage tables: one line in a fixed width, leading or
// trailing, in one of its table's faces (AIUsageCellFonts). Texts from
// reports are shown as plain text.
Text {
    id: cell

    property real cellWidth: 100
    property bool trailing: false
    property bool monospaced: false
    property bool header: false
    required property AIUsageCellFonts fonts

    width: cellWidth
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    horizontalAlignment: trailing ? Text.AlignRight : Text.AlignLeft
    textFormat: Text.PlainText
    maximumLineCount: 1
    elide: Text.ElideRight
    color: header ? AppPalette.mutedInk : AppPalette.ink
    // A cell looked at on its own, with no table's faces, keeps the application's.
    font: fonts ? (header ? fonts.header : monospaced ? fonts.monospaced : fonts.value) : Qt.application.font
}
