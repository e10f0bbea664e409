import QtQuick
import QtQuick.Controls
import QuendralMornex

// "Archived Photos": the note, then either the placeholder or the preview of
// the chosen photo above the grid that chooses it. A click on the preview
// opens the full-size viewer. The photos are read only, so the grid is of
// plain thumbnails rather than the editable galleries' photo cards.
ListingSectionShell {
    id: section

    property DraftPhotoGallery gallery

    title: gallery ? gallery.title : ""
    accent: AppPalette.mutedInk
    fillWidth: false

    Text {
        text: section.gallery ? section.gallery.note : ""
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }

    Rectangle {
        objectName: "publishedGalleryEmpty"
        visible: section.gallery ? !section.gallery.hasPhotos : true
        width: 430
        height: 78
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.7)
        Text {
            anchors.centerIn: parent
            width: parent.width - 20
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: section.gallery ? section.gallery.emptyText : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
    }

    PhotoPreviewCard {
        objectName: "publishedPhotoPreview"
        visible: section.gallery ? section.gallery.hasPhotos : false
        width: 430
        imageURL: section.gallery ? section.gallery.previewImageURL : ""
        rotationDegrees: section.gallery ? section.gallery.previewRotationDegrees : 0
        isPrimary: section.gallery ? section.gallery.previewIsPrimary : false
        caption: section.gallery ? section.gallery.previewCaption : ""
        onOpenLightbox: section.gallery.openLightbox()
    }

    Flow {
        objectName: "publishedThumbnailGrid"
        visible: section.gallery ? section.gallery.hasPhotos : false
        width: 430
        spacing: 8

        Repeater {
            model: section.gallery ? section.gallery.photos : null
            delegate: AbstractButton {
                id: cell
                objectName: "publishedThumbnail_" + index
                required property int index
                required property string imageID
                required property url imageURL
                required property real rotationDegrees
                required property bool isPrimary
                required property bool isPreviewSelected
                required property string originalFilename
                implicitWidth: thumbnail.implicitWidth
                implicitHeight: thumbnail.implicitHeight
                onClicked: section.gallery.choosePreview(imageID)
                contentItem: PublishedDraftThumbnailCard {
                    id: thumbnail
                    imageURL: cell.imageURL
                    rotationDegrees: cell.rotationDegrees
                    isPrimary: cell.isPrimary
                    isSelected: cell.isPreviewSelected
                    originalFilename: cell.originalFilename
                    showsFilename: true
                }
            }
        }
    }
}
