import QtQuick
import QtQuick.Controls
import QuendralMornex

// A small white symbol on a dark translucent circle, the plain style of the
// photo card's buttons.
AbstractButton {
    id: button

    property string symbol

    padding: 6
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    Accessible.name: symbol

    contentItem: Text {
        text: AppSymbols.glyph(button.symbol)
        font: AppSymbols.font(10)
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: RoundedBox {
        implicitWidth: button.contentItem.implicitWidth + button.leftPadding + button.rightPadding
        implicitHeight: implicitWidth
        radius: width / 2
        fillStart: Qt.rgba(0, 0, 0, 0.58)
        fillEnd: fillStart
    }
}
