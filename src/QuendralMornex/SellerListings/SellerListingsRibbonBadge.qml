import QtQuick
import QuendralMornex

// A capsule badge: the symbol and text in the tint, on the tint at 10 % with
// an outline at 24 %.
Rectangle {
    id: badge

    property string text
    property string systemImage
    property color tint: AppPalette.mutedInk

    implicitWidth: content.implicitWidth + 20
    implicitHeight: Math.max(28, content.implicitHeight + 12)
    radius: height / 2
    color: AppPalette.withOpacity(tint, 0.10)
    border.width: 1
    border.color: AppPalette.withOpacity(tint, 0.24)

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: AppSymbols.glyph(badge.systemImage)
            textFormat: Text.PlainText
            font: AppSymbols.font(10)
            color: badge.tint
        }

        Text {
            objectName: "sellerListingsBadgeText"
            anchors.verticalCenter: parent.verticalCenter
            text: badge.text
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 10)
            color: badge.tint
            maximumLineCount: 1
        }
    }
}
