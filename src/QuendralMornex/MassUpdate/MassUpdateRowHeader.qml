import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The header line every mass update row starts with: the field's enable
// control and its title, which stays in ink whether the field is on or not.
RowLayout {
    id: header

    property string title
    property bool isEnabled: false

    signal enableToggled()

    spacing: 8

    MassUpdateEnableControl {
        objectName: "massUpdateEnable:" + header.title
        isOn: header.isEnabled
        onClicked: header.enableToggled()
    }
    Text {
        objectName: "massUpdateTitle:" + header.title
        text: header.title
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 10)
        color: AppPalette.ink
    }
    Item { Layout.fillWidth: true }
}
