import QtQuick
import QuendralMornex

// The small card of one photo in a grid of thumbnails: the photo covering its
// frame, the "Main" mark, the original file name when asked for, and the
// accent outline of the selected photo. The caller makes it clickable.
Item {
    id: card

    property url imageURL
    property real rotationDegrees: 0
    property string originalFilename
    property bool isPrimary: false
    property bool isSelected: false
    property bool showsFilename: true

    implicitWidth: 92 + 16
    implicitHeight: stack.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.78)
        border.width: card.isSelected ? 2 : 1
        border.color: card.isSelected ? AppPalette.accent : Qt.rgba(1, 1, 1, 0.88)
    }

    Column {
        id: stack
        anchors.fill: parent
        anchors.margins: 8
        spacing: 6

        Rectangle {
            width: parent.width
            height: 92
            radius: 10
            clip: true
            color: "transparent"

            ImageThumbnail {
                anchors.fill: parent
                imageURL: card.imageURL
                maxPixelSize: 360
                rotationDegrees: card.rotationDegrees
                contentMode: LinuxImageThumbnail.Fill
            }
        }

        Row {
            width: parent.width
            spacing: 6

            Text {
                id: mainMark
                objectName: "thumbnailMainMark"
                visible: card.isPrimary
                text: "Main"
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 9)
                color: AppPalette.accent
            }
            Text {
                objectName: "thumbnailFilename"
                visible: card.showsFilename
                width: parent.width - (mainMark.visible ? mainMark.implicitWidth + 6 : 0)
                text: card.originalFilename
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 9)
                color: AppPalette.mutedInk
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }
}
