import QtQuick
import QtQuick.Controls
import QuendralMornex

// The list card of one published draft: photo, title, price, last publish,
// the latest publish's environment and item id, and, when the list offers
// it, a round mark for the bulk selection. The card changes nothing itself.
Item {
    id: card

    property PublishedDraftCardModel model
    property url imageURL
    property int imageRotationDegrees: 0
    property viewDensity density: ViewDensities.mainWindow
    property bool isSelected: false
    property bool isMarkedForBulkAction: false
    property bool showsMark: false

    signal toggleMarked()

    implicitWidth: 320
    implicitHeight: Math.max(74, textColumn.implicitHeight) + 18

    SoftShadow {
        anchors.fill: background
        cornerRadius: background.radius
        radius: 8
        verticalOffset: 3
        color: AppPalette.withOpacity(AppPalette.shadow, 0.55)
    }

    Rectangle {
        id: background
        anchors.fill: parent
        radius: 12
        gradient: Gradient {
            GradientStop { position: 0; color: AppPalette.surfaceStrong }
            GradientStop { position: 1; color: AppPalette.surfaceSoft }
        }
        border.width: card.isSelected ? 2 : 1
        border.color: card.isSelected ? AppPalette.accent : AppPalette.stroke
        Behavior on border.width { NumberAnimation { duration: 160; easing.type: Easing.InOutQuad } }
        Behavior on border.color { ColorAnimation { duration: 160; easing.type: Easing.InOutQuad } }
    }

    Row {
        anchors.fill: parent
        anchors.margins: 9
        spacing: 8

        Rectangle {
            objectName: "publishedDraftPhoto"
            width: 74
            height: 74
            radius: 10
            clip: true
            color: Qt.rgba(0, 0, 0, 0.05)

            ImageThumbnail {
                anchors.fill: parent
                visible: card.imageURL.toString() !== ""
                imageURL: card.imageURL
                maxPixelSize: 280
                rotationDegrees: card.imageRotationDegrees
                contentMode: LinuxImageThumbnail.Fill
            }

            Text {
                objectName: "publishedDraftPhotoPlaceholder"
                anchors.centerIn: parent
                visible: card.imageURL.toString() === ""
                text: AppSymbols.glyph("photo")
                textFormat: Text.PlainText
                font: AppSymbols.font(20)
                color: AppPalette.mutedInk
            }
        }

        Column {
            id: textColumn
            width: parent.width - 74 - 8 - (card.showsMark ? 22 + 8 : 0)
            spacing: 4

            Text {
                objectName: "publishedDraftTitle"
                width: parent.width
                text: card.model ? card.model.titleText : ""
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 12)
                color: AppPalette.ink
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: card.model ? card.model.priceText : ""
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 11)
                color: AppPalette.accent
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: card.model ? card.model.publishedAtText : ""
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.regular, 10)
                color: AppPalette.mutedInk
            }
            Row {
                spacing: 6
                Rectangle {
                    objectName: "publishedDraftEnvironmentBadge"
                    visible: card.model ? card.model.hasLatestEvent : false
                    anchors.verticalCenter: parent.verticalCenter
                    width: badgeText.implicitWidth + 14
                    height: badgeText.implicitHeight + 6
                    radius: height / 2
                    color: AppPalette.withOpacity(AppPalette.accent, 0.12)
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: card.model ? card.model.environmentBadgeText : ""
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.demiBold, 9)
                        color: AppPalette.accent
                    }
                }
                Text {
                    objectName: "publishedDraftItemID"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.model ? card.model.itemIDLine : ""
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 10)
                    color: AppPalette.mutedInk
                    maximumLineCount: 1
                }
            }
        }

        Text {
            objectName: "publishedDraftMark"
            visible: card.showsMark
            width: 22
            horizontalAlignment: Text.AlignRight
            text: AppSymbols.glyph(card.isMarkedForBulkAction ? "checkmark.circle.fill" : "circle")
            textFormat: Text.PlainText
            font: AppSymbols.font(18)
            color: card.isMarkedForBulkAction ? AppPalette.accent : AppPalette.mutedInk

            TapHandler {
                onTapped: card.toggleMarked()
            }
        }
    }
}
