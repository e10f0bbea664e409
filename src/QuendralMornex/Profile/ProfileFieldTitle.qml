import QtQuick
import QuendralMornex

// The caption above an input of the profile sheet.
Text {
    textFormat: Text.PlainText
    font: AppFonts.font(AppFonts.medium, 12)
    color: AppPalette.mutedInk
}
