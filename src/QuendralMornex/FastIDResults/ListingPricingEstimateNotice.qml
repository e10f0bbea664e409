import QtQuick
import QuendralMornex

// The warning beside AI price estimates: they rest mainly on active listings
// and are to be checked against sold ones. It spans the width it is given;
// in a narrow ribbon the text wraps and the banner grows, the symbol staying
// centred beside it.
Rectangle {
    id: notice

    property string text

    implicitWidth: symbol.implicitWidth + 10 + message.implicitWidth + 8 + 24
    implicitHeight: Math.max(symbol.implicitHeight, message.implicitHeight) + 18
    radius: 12
    color: AppPalette.withOpacity(AppPalette.warning, 0.08)
    border.width: 1
    border.color: AppPalette.withOpacity(AppPalette.warning, 0.24)

    Text {
        id: symbol
        objectName: "pricingNoticeSymbol"
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        text: AppSymbols.glyph("exclamationmark.triangle.fill")
        textFormat: Text.PlainText
        font: AppSymbols.font(12)
        color: AppPalette.warning
    }
    Text {
        id: message
        objectName: "pricingNoticeText"
        x: symbol.x + symbol.implicitWidth + 10
        anchors.verticalCenter: parent.verticalCenter
        // A flexible space of at least 8 points follows it.
        width: Math.max(0, notice.width - x - 8 - 12)
        text: notice.text
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
        wrapMode: Text.Wrap
    }
}
