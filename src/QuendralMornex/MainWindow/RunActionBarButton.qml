import QtQuick
import QtQuick.Controls
import QuendralMornex

// A pill button of the run workspace's bars: its symbol before its text, in
// one of the AppButtonStyle styles.
PillButton {
    id: control

    property string symbol

    contentItem: Row {
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.symbol !== ""
            text: AppSymbols.glyph(control.symbol)
            textFormat: Text.PlainText
            font: AppSymbols.font(control.font.pixelSize > 0 ? control.font.pixelSize + 1 : 13)
            color: control.look.foreground
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.look.foreground
        }
    }
}
