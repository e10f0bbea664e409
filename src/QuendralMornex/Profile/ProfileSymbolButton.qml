import QtQuick
import QtQuick.Controls
import QuendralMornex

// A pill button of the profile sheet: its symbol before its text, or, while
// `busy`, a small spinning indicator before the busy text ("Testing...",
// "Clearing..."). A busy button is also disabled.
PillButton {
    id: control

    property string symbol
    property bool busy: false
    property string busyText

    contentItem: Row {
        spacing: 6

        AppBusyIndicator {
            objectName: control.objectName + "Spinner"
            anchors.verticalCenter: parent.verticalCenter
            visible: control.busy
            // Turns only while it shows: a closed sheet keeps its busy state.
            running: visible
            width: 14
            height: 14
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: !control.busy && control.symbol !== ""
            text: control.symbol !== "" ? AppSymbols.glyph(control.symbol) : ""
            textFormat: Text.PlainText
            font: AppSymbols.font(control.font.pixelSize > 0 ? control.font.pixelSize + 1 : 13)
            color: control.look.foreground
        }
        Text {
            objectName: control.objectName + "Label"
            anchors.verticalCenter: parent.verticalCenter
            text: control.busy ? control.busyText : control.text
            textFormat: Text.PlainText
            font: control.font
            color: control.look.foreground
        }
    }
}
