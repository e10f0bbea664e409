import QtQuick
import QtQuick.Controls
import QuendralMornex

// The check box at the head of every mass update row: pressing it switches
// the field into or out of the update. It never dims.
AbstractButton {
    id: control

    property bool isOn: false

    implicitWidth: 20
    implicitHeight: 20
    padding: 0
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.CheckBox
    Accessible.checked: isOn

    background: Rectangle {
        radius: 4
        color: Qt.rgba(1, 1, 1, 0.9)
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.2)
    }
    contentItem: Text {
        objectName: control.objectName + "Glyph"
        text: AppSymbols.glyph(control.isOn ? "checkmark.square.fill" : "square")
        font: AppSymbols.font(15)
        color: control.isOn ? AppPalette.accent : AppPalette.mutedInk
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
