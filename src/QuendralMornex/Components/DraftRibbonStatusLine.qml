import QtQuick
import QuendralMornex

// A status line of a draft workspace ribbon (the last bulk publish, mass
// update or bulk action): wrapped, muted, and gone while it has nothing to say.
Text {
    visible: text !== ""
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: AppFonts.font(AppFonts.medium, 10)
    color: AppPalette.mutedInk
}
