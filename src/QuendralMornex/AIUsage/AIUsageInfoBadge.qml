import QtQuick
import QuendralMornex

// The AI usage screen's small capsule with one text: the detail toolbar's
// area and token counts, the filter bar's entry count and latest entry.
Rectangle {
    id: badge

    property string text

    implicitWidth: label.implicitWidth + 24
    implicitHeight: label.implicitHeight + 16
    radius: height / 2
    color: AppPalette.withOpacity("white", 0.94)
    border.width: 1
    border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.22)

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.text
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 11)
        color: AppPalette.mutedInk
        maximumLineCount: 1
    }
}
