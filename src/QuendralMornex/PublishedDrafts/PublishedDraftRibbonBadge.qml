import QtQuick
import QuendralMornex

// A compact badge of a draft ribbon: its symbol and text on one line in the
// tint, on a capsule of the tint.
Rectangle {
    id: badge

    property string text
    property string systemImage
    property color tint: AppPalette.mutedInk

    implicitWidth: row.implicitWidth + 20
    implicitHeight: Math.max(28, row.implicitHeight + 12)
    radius: height / 2
    color: AppPalette.withOpacity(tint, 0.10)
    border.width: 1
    border.color: AppPalette.withOpacity(tint, 0.24)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: AppSymbols.glyph(badge.systemImage)
            textFormat: Text.PlainText
            font: AppSymbols.font(11)
            color: badge.tint
        }
        Text {
            objectName: "ribbonBadgeText"
            anchors.verticalCenter: parent.verticalCenter
            text: badge.text
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 10)
            color: badge.tint
            maximumLineCount: 1
        }
    }
}
