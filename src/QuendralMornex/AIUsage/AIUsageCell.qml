import QtQuick
import QuendralMornex

// One cell of the AI usage tables: one line in a fixed width, leading or
// trailing, in the table's face or the system's fixed-width face (token
// counts), semibold. Texts from reports are shown as plain text.
Text {
    id: cell

    property real cellWidth: 100
    property bool trailing: false
    property bool monospaced: false
    property bool header: false
    property real size: 12

    width: cellWidth
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    horizontalAlignment: trailing ? Text.AlignRight : Text.AlignLeft
    textFormat: Text.PlainText
    maximumLineCount: 1
    elide: Text.ElideRight
    color: header ? AppPalette.mutedInk : AppPalette.ink
    // "monospace" is the system's fixed-width face through fontconfig.
    font: header ? AppFonts.font(AppFonts.demiBold, 11)
                 : monospaced ? Qt.font({family: "monospace", weight: Font.DemiBold, pixelSize: size})
                              : AppFonts.font(AppFonts.medium, size)
}
