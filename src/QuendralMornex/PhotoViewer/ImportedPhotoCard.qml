import QtQuick
import QuendralMornex

// One imported photo as a card: a rounded thumbnail with the file name (and,
// for the selectable card, the import time) under it, an accent ring and a
// check symbol while selected. The placing view sets its width and gestures.
Item {
    id: card

    property url imageURL
    property string originalFilename
    property int rotationDegrees: 0
    property date importedAt
    readonly property string importedAtText: showsImportTime ? PhotoCardTexts.importTime(importedAt) : ""
    property bool showsImportTime: false
    property bool isSelected: false
    property real thumbnailHeight: 88
    property real maxPixelSize: 240
    property real shadowOpacity: 0.06
    property viewDensity density: ViewDensities.mainWindow

    implicitWidth: density.poolCardWidth
    implicitHeight: column.implicitHeight + 16

    // A soft shadow under the card: one plain rounded rectangle, a little
    // larger and lower than the card. A grid builds a card per photo as it
    // scrolls, and a shader effect per card is dear there.
    Rectangle {
        x: -1
        y: 2
        width: card.width + 2
        height: card.height + 2
        radius: cardBackground.radius + 1
        color: Qt.rgba(0, 0, 0, card.shadowOpacity * 0.7)
    }

    Rectangle {
        id: cardBackground
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.72)
    }

    Column {
        id: column
        x: 8
        y: 8
        width: card.width - 16
        spacing: 6

        Item {
            width: parent.width
            height: card.thumbnailHeight

            // Rounded by the thumbnail itself: a grid of cards with a clipping layer each scrolls slowly.
            ImageThumbnail {
                anchors.fill: parent
                imageURL: card.imageURL
                maxPixelSize: card.maxPixelSize
                rotationDegrees: card.rotationDegrees
                contentMode: LinuxImageThumbnail.Fill
                cornerRadius: 10
                // The light placeholder alone: a spinner per card is dear in a grid.
                showsLoadingIndicator: false
            }

            Text {
                objectName: "photoCardCheck"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 6
                opacity: card.isSelected ? 1 : 0
                visible: opacity > 0
                text: AppSymbols.glyph("checkmark.circle.fill")
                textFormat: Text.PlainText
                font: AppSymbols.font(16)
                color: AppPalette.accent
                Behavior on opacity { NumberAnimation { duration: 160; easing.type: Easing.InOutQuad } }
            }
        }

        Text {
            objectName: "photoCardFileName"
            width: parent.width
            text: card.originalFilename
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 11)
            color: AppPalette.ink
            maximumLineCount: 1
            elide: Text.ElideRight
        }

        Text {
            visible: card.showsImportTime
            width: parent.width
            text: card.importedAtText
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.regular, 10)
            color: AppPalette.mutedInk
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }

    Rectangle {
        objectName: "photoCardRing"
        anchors.fill: parent
        radius: 12
        color: "transparent"
        border.width: card.isSelected ? 2.5 : 1
        border.color: card.isSelected ? AppPalette.accent : Qt.rgba(1, 1, 1, 0.88)
        Behavior on border.width { NumberAnimation { duration: 160; easing.type: Easing.InOutQuad } }
        Behavior on border.color { ColorAnimation { duration: 160; easing.type: Easing.InOutQuad } }
    }
}
