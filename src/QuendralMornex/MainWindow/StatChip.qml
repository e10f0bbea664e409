import QtQuick
import QuendralMornex

// A small statistic: its label above its value.
Rectangle {
    id: chip

    property string label
    property string value
    property var density: ViewDensities.mainWindow

    implicitWidth: Math.max(labelText.implicitWidth, valueText.implicitWidth) + 20
    implicitHeight: labelText.implicitHeight + valueText.implicitHeight + 12
    radius: 10
    color: AppPalette.withOpacity(AppPalette.paper, 0.9)
    border.width: 1
    border.color: AppPalette.stroke

    Column {
        anchors.centerIn: parent
        spacing: 0

        Text {
            id: labelText
            objectName: "statChipLabel"
            text: chip.label
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
        Text {
            id: valueText
            objectName: "statChipValue"
            text: chip.value
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 14)
            color: AppPalette.ink
        }
    }
}
