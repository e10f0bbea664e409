import QtQuick
import QuendralMornex

// The capsule badge of a draft workspace ribbon: the symbol and the text on
// one line in the tint, shrinking to 88 % before the text is cut when the
// badge is given less than its own width, on a capsule of the tint at 10 %
// outlined at 24 %.
Rectangle {
    id: badge

    property string text
    property string systemImage
    property color tint: AppPalette.mutedInk

    implicitWidth: symbol.implicitWidth + 5 + title.implicitWidth + 20
    implicitHeight: Math.max(28, Math.max(symbol.implicitHeight, title.implicitHeight) + 12)
    radius: height / 2
    color: AppPalette.withOpacity(tint, 0.10)
    border.width: 1
    border.color: AppPalette.withOpacity(tint, 0.24)

    Text {
        id: symbol
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        text: AppSymbols.glyph(badge.systemImage)
        textFormat: Text.PlainText
        font: AppSymbols.font(11)
        color: badge.tint
    }
    Text {
        id: title
        objectName: "draftRibbonBadgeText"
        x: symbol.x + symbol.implicitWidth + 5
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, badge.width - x - 10)
        text: badge.text
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 10)
        color: badge.tint
        maximumLineCount: 1
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: font.pointSize * 0.88
    }
}
