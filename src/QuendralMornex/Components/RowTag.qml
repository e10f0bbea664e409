import QtQuick
import QuendralMornex

// A small neutral capsule label of a photo row; the title is shown as given.
Rectangle {
    id: tag

    property string title

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: AppPalette.surfaceSoft
    border.width: 1
    border.color: AppPalette.withOpacity(AppPalette.stroke, 0.65)

    Text {
        id: label
        anchors.centerIn: parent
        text: tag.title
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }
}
