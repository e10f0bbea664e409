import QtQuick
import QuendralMornex

// A sidebar section's small upper-case heading.
Text {
    id: label

    property string title
    readonly property font face: AppFonts.font(AppFonts.demiBold, 9)

    text: title.toUpperCase()
    textFormat: Text.PlainText
    font.family: face.family
    font.weight: face.weight
    font.pixelSize: face.pixelSize
    font.letterSpacing: 0.9
    color: AppPalette.mutedInk
}
