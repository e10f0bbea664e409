import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The "Listing Media" card of the live listing editor: the chosen photo large
// (a click opens the photo viewer at it) over every photo as a thumbnail (a
// click chooses the one shown large), or a placeholder without photos.
ListingSectionShell {
    id: card

    property ListingPhotoGalleryModel gallery
    property real contentWidth: 682.5
    readonly property bool hasPhotos: gallery ? gallery.hasPhotos : false

    title: "Listing Media"
    subtitle: ""
    accent: AppPalette.mutedInk
    fillWidth: false

    Item {
        objectName: "listingMediaPlaceholder"
        visible: !card.hasPhotos
        // The card's column lays its parts out at their preferred widths.
        Layout.preferredWidth: card.contentWidth
        Layout.preferredHeight: visible ? 150 : 0

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.74)
        }
        Column {
            anchors.centerIn: parent
            spacing: 8
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: AppSymbols.glyph("photo.stack")
                textFormat: Text.PlainText
                font: AppSymbols.font(20)
                color: AppPalette.mutedInk
            }
            Text {
                text: "No listing photos are available in this edit session."
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 10)
                color: AppPalette.mutedInk
            }
        }
    }

    Column {
        objectName: "listingMediaGallery"
        visible: card.hasPhotos
        Layout.preferredWidth: card.contentWidth
        spacing: 12

        Item {
            visible: card.gallery ? card.gallery.hasPreview : false
            width: parent.width
            height: visible ? card.gallery.previewHeight : 0

            PhotoPreviewCard {
                objectName: "listingMediaPreview"
                anchors.horizontalCenter: parent.horizontalCenter
                width: card.gallery ? card.gallery.previewWidth : 0
                height: card.gallery ? card.gallery.previewHeight : 0
                imageURL: card.gallery ? card.gallery.previewImageURL : ""
                rotationDegrees: card.gallery ? card.gallery.previewRotationDegrees : 0
                isPrimary: card.gallery ? card.gallery.previewIsPrimary : false
                caption: card.gallery ? card.gallery.previewCaption : ""
                onOpenLightbox: card.gallery.openLightbox(card.gallery.previewImageID)
            }
        }

        Flow {
            objectName: "listingMediaThumbnails"
            width: parent.width
            spacing: 8
            readonly property int columns: Math.max(1, Math.floor((width + spacing) / (92 + spacing)))
            readonly property real cellWidth: (width - (columns - 1) * spacing) / columns

            Repeater {
                model: card.gallery
                delegate: AbstractButton {
                    id: thumbnail
                    required property string imageID
                    required property url imageURL
                    required property bool isPrimary
                    required property bool isSelected
                    required property real rotationDegrees
                    required property string originalFilename
                    objectName: "listingMediaThumbnail"
                    width: parent.cellWidth
                    height: thumbnailCard.implicitHeight
                    background: null
                    contentItem: PublishedDraftThumbnailCard {
                        id: thumbnailCard
                        imageURL: thumbnail.imageURL
                        rotationDegrees: thumbnail.rotationDegrees
                        originalFilename: thumbnail.originalFilename
                        isPrimary: thumbnail.isPrimary
                        isSelected: thumbnail.isSelected
                        showsFilename: false
                    }
                    onClicked: card.gallery.select(imageID)
                }
            }
        }
    }
}
