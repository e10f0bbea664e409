import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// A yes/no row of the mass update sheet (also the best offer row's head
// line): the enable control, the title, a switch and "On" or "Off". The switch only moves while the field is on;
// the words follow the value either way, greyed while the field is off.
RowLayout {
    id: line

    property string title
    property bool isEnabled: false
    property bool value: false

    signal enableToggled()
    signal valueToggled(bool value)

    spacing: 8

    MassUpdateEnableControl {
        objectName: "massUpdateEnable:" + line.title
        isOn: line.isEnabled
        onClicked: line.enableToggled()
    }
    Text {
        objectName: "massUpdateTitle:" + line.title
        text: line.title
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 10)
        color: AppPalette.ink
    }
    AppSwitch {
        objectName: "massUpdateSwitch:" + line.title
        checked: line.value
        enabled: line.isEnabled
        focusPolicy: Qt.NoFocus
        // The label is hidden: the words beside the switch say it.
        Accessible.name: line.value ? "On" : "Off"
        onToggled: line.valueToggled(checked)
    }
    Text {
        objectName: "massUpdateSwitchText:" + line.title
        text: line.value ? "On" : "Off"
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.medium, 10)
        color: line.isEnabled ? AppPalette.ink : AppPalette.mutedInk
    }
    Item { Layout.fillWidth: true }
}
