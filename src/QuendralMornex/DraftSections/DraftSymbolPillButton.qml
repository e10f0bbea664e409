import QtQuick
import QuendralMornex

// A pill button with a symbol before its title ("View Comps Used", "Add
// Custom Item Specific"); the symbol comes from the icon table.
PillButton {
    id: control

    property string systemImage

    contentItem: Row {
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: AppSymbols.glyph(control.systemImage)
            font: AppSymbols.font(12)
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
