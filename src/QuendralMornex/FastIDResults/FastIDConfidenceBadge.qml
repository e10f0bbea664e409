import QtQuick
import QuendralMornex

// The confidence capsule of a Fast ID row: the label in the tint, on the
// tint at 12 % outlined at 18 %.
Rectangle {
    id: badge

    property string text
    property color tint: AppPalette.mutedInk

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 12
    radius: height / 2
    color: AppPalette.withOpacity(tint, 0.12)
    border.width: 1
    border.color: AppPalette.withOpacity(tint, 0.18)

    Text {
        id: label
        objectName: "fastIDConfidenceText"
        anchors.centerIn: parent
        text: badge.text
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 10)
        color: badge.tint
        maximumLineCount: 1
    }
}
