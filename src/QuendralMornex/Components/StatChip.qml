import QtQuick
import QuendralMornex

// A small statistic: its caption in capitals above its value, on a mint to
// paper card. The value is shown exactly as passed.
Item {
    id: chip

    property string label
    property string value
    property var density: ViewDensities.mainWindow
    readonly property font captionFont: AppFonts.font(AppFonts.demiBold, 9)

    implicitWidth: Math.max(labelText.implicitWidth, valueText.implicitWidth) + 20
    implicitHeight: labelText.implicitHeight + valueText.implicitHeight + 2 + 14

    // The fill's diagonal run from mint to paper, painted once for the
    // chip's size: a gradient shader over a layer of the chip's shape was a
    // shader effect drawn at every frame.
    Canvas {
        anchors.fill: parent

        onPaint: {
            const context = getContext("2d")
            context.reset()
            const run = context.createLinearGradient(0, 0, width, height)
            run.addColorStop(0, AppPalette.withOpacity(AppPalette.mint2, 0.96))
            run.addColorStop(1, AppPalette.withOpacity(AppPalette.paper, 0.82))
            context.fillStyle = run
            context.beginPath()
            context.roundedRect(0, 0, width, height, 8, 8)
            context.fill()
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.green, 0.22)
    }

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            id: labelText
            objectName: "statChipLabel"
            text: chip.label.toUpperCase()
            textFormat: Text.PlainText
            font: Qt.font({family: chip.captionFont.family, weight: chip.captionFont.weight,
                           pixelSize: chip.captionFont.pixelSize, letterSpacing: 0.7})
            color: AppPalette.mutedInk
        }
        Text {
            id: valueText
            objectName: "statChipValue"
            text: chip.value
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 13)
            color: AppPalette.ink
        }
    }
}
