import QtQuick
import QuendralMornex

// A subheading line inside a draft editor card ("Preferences", the package
// captions): one line of plain text, no space of its own around it.
Text {
    property color accent: AppPalette.mutedInk

    textFormat: Text.PlainText
    font: AppFonts.font(AppFonts.demiBold, 10)
    color: accent
}
