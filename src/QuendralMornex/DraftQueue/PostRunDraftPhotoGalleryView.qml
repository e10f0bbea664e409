import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The "Photos" section of the draft selected in the draft queue: the count
// against the limit and "Import Photos", the hint, then either the drop box
// (no photos) or the large preview above the grid of photo cards. Image files
// dropped on the drop box or the preview are added to the row; cards dropped
// on cards or the grid reorder it. The section follows the row it is given.
ListingSectionShell {
    id: section

    property ContentView contentView
    property string rowId

    readonly property PostRunDraftPhotoGallery gallery: contentView ? contentView.postRunDraftPhotoGallery : null
    readonly property MainViewDragState dragState: contentView ? contentView.dragState : null
    readonly property PhotoDropActions dropActions: contentView ? contentView.photoIntake.dropActions : null
    readonly property bool isDropTargeted: gallery ? gallery.isDropTargeted : false

    title: "Photos"
    accent: AppPalette.mutedInk
    fillWidth: true

    Binding {
        target: section.gallery
        property: "rowId"
        value: section.rowId
        when: section.gallery !== null
    }

    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: headerRow.implicitHeight
        Text {
            objectName: "postRunPhotoCount"
            anchors.verticalCenter: parent.verticalCenter
            text: section.gallery ? section.gallery.countTitle : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 11)
            color: AppPalette.ink
        }
        Row {
            id: headerRow
            anchors.right: parent.right
            RunActionBarButton {
                objectName: "postRunImportPhotos"
                pillStyle: AppButtonStyle.ghost
                enabled: section.gallery ? section.gallery.canImport : false
                text: "Import Photos"
                symbol: "square.and.arrow.down.on.square"
                onClicked: section.gallery.importPhotos()
            }
        }
    }

    Text {
        Layout.fillWidth: true
        text: "Drag to reorder. Import or drag image files to add photos."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }

    // Image files from the file manager arrive as a uri-list.
    component FileDropTarget: DropArea {
        keys: ["text/uri-list"]
        onEntered: (drag) => {
            drag.accepted = drag.hasUrls
            if (drag.accepted) section.gallery.setDropTargeted(true)
        }
        onExited: section.gallery.setDropTargeted(false)
        onDropped: (drop) => {
            section.gallery.setDropTargeted(false)
            if (drop.hasUrls && section.gallery.dropFiles(drop.urls)) drop.acceptProposedAction()
            else drop.accepted = false
        }
    }

    Item {
        objectName: "postRunPhotoDropBox"
        visible: section.gallery ? !section.gallery.hasPhotos : true
        Layout.fillWidth: true
        Layout.preferredHeight: 78
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.70)
        }
        Text {
            anchors.centerIn: parent
            text: "No photos in this draft"
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
        FileDropTarget { anchors.fill: parent }
        SavedDraftPhotoDropHighlight {
            objectName: "postRunDropBoxHighlight"
            anchors.fill: parent
            visible: section.isDropTargeted
        }
    }

    Item {
        objectName: "postRunPhotoPreviewHolder"
        visible: section.gallery ? section.gallery.hasPhotos : false
        Layout.fillWidth: true
        Layout.preferredHeight: preview.height
        PhotoPreviewCard {
            id: preview
            objectName: "postRunPhotoPreview"
            anchors.horizontalCenter: parent.horizontalCenter
            width: implicitWidth
            height: implicitHeight
            enabled: section.gallery ? section.gallery.canOpenLightbox : false
            imageURL: section.gallery ? section.gallery.previewImageURL : ""
            rotationDegrees: section.gallery ? section.gallery.previewRotationDegrees : 0
            isPrimary: section.gallery ? section.gallery.previewIsPrimary : false
            caption: section.gallery ? section.gallery.previewCaption : ""
            onOpenLightbox: section.gallery.openLightbox()
        }
        FileDropTarget { anchors.fill: preview }
        SavedDraftPhotoDropHighlight {
            objectName: "postRunPreviewDropHighlight"
            anchors.fill: preview
            visible: section.isDropTargeted
        }
    }

    Item {
        id: grid
        objectName: "postRunPhotoGrid"
        visible: section.gallery ? section.gallery.hasPhotos : false
        Layout.fillWidth: true
        Layout.preferredHeight: cards.implicitHeight
        readonly property int columns: Math.max(1, Math.floor((width + 8) / (92 + 8)))
        readonly property real cellWidth: (width - 8 * (columns - 1)) / columns

        // A card dropped on the grid's free space goes to the end.
        PhotoDropArea {
            anchors.fill: parent
            kind: PhotoDropTarget.ListingEditorImage
            dragState: section.dragState
            actions: section.dropActions
            rowID: section.rowId
        }

        PhotoIntakeDragProxy { id: proxy }

        Flow {
            id: cards
            width: parent.width
            spacing: 8
            Repeater {
                model: section.gallery ? section.gallery.photos : null
                delegate: PostRunDraftPhotoCard {
                    required property int index
                    required property string imageID
                    required property url imageURL
                    required property real rotationDegrees
                    required property bool isPrimary
                    required property bool isPreviewSelected
                    required property bool canRemove
                    photoIndex: index
                    photoID: imageID
                    photoURL: imageURL
                    photoRotation: rotationDegrees
                    isMain: isPrimary
                    isChosen: isPreviewSelected
                    removable: canRemove
                    width: grid.cellWidth
                    gallery: section.gallery
                    rowId: section.rowId
                    dragState: section.dragState
                    dropActions: section.dropActions
                    dragProxy: proxy
                }
            }
        }
    }
}
