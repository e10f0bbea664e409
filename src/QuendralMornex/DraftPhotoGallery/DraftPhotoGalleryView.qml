import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The "Photos" section of a draft that takes changes (a draft queue row, a
// saved draft), one view for both so the two never drift apart: the count
// against the limit and "Import Photos", the hint, then either the drop box
// (no photos) or the large preview above the grid of photo cards. Image files
// dropped on the drop box or the preview are added to the draft; cards
// dropped on cards or the grid reorder it. What differs by kind is the
// gallery's (its source's); the placing view names the objects by its prefix.
ListingSectionShell {
    id: section

    property DraftPhotoGallery gallery
    property MainViewDragState dragState
    /// The drop targets' actions; a kind whose reorders land through the gallery needs none.
    property PhotoDropActions dropActions: null
    /// The draft the placing view shows, for a gallery the placing view names it to.
    property string draftId
    /// "postRun", "savedDraft": the start of every object name.
    property string namePrefix
    property real cardHeight: 96

    readonly property PhotoDropActions actions: dropActions ? dropActions : ownDropActions
    readonly property bool isDropTargeted: gallery ? gallery.isDropTargeted : false

    title: gallery ? gallery.title : "Photos"
    accent: AppPalette.mutedInk
    fillWidth: true

    PhotoDropActions { id: ownDropActions }

    Binding {
        target: section.gallery
        property: "draftId"
        value: section.draftId
        when: section.gallery !== null && section.gallery.namedByView
    }

    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: headerRow.implicitHeight
        Text {
            objectName: section.namePrefix + "PhotoCount"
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
                objectName: section.namePrefix + "ImportPhotos"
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
        text: section.gallery ? section.gallery.note : ""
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
        objectName: section.namePrefix + "PhotoDropBox"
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
            text: section.gallery ? section.gallery.emptyText : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
        FileDropTarget { anchors.fill: parent }
        DraftPhotoDropHighlight {
            objectName: section.namePrefix + "DropBoxHighlight"
            anchors.fill: parent
            visible: section.isDropTargeted
        }
    }

    Item {
        objectName: section.namePrefix + "PhotoPreviewHolder"
        visible: section.gallery ? section.gallery.hasPhotos : false
        Layout.fillWidth: true
        Layout.preferredHeight: preview.height
        PhotoPreviewCard {
            id: preview
            objectName: section.namePrefix + "PhotoPreview"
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
        DraftPhotoDropHighlight {
            objectName: section.namePrefix + "PreviewDropHighlight"
            anchors.fill: preview
            visible: section.isDropTargeted
        }
    }

    Item {
        id: grid
        objectName: section.namePrefix + "PhotoGrid"
        visible: section.gallery ? section.gallery.hasPhotos : false
        Layout.fillWidth: true
        Layout.preferredHeight: cards.implicitHeight
        readonly property int columns: Math.max(1, Math.floor((width + 8) / (92 + 8)))
        readonly property real cellWidth: (width - 8 * (columns - 1)) / columns

        // A card dropped on the grid's free space goes to the end.
        PhotoDropArea {
            anchors.fill: parent
            kind: section.gallery ? section.gallery.photoDropKind : PhotoDropTarget.SavedDraftImage
            dragState: section.dragState
            actions: section.actions
            rowID: section.gallery ? section.gallery.draftId : ""
            draftID: section.gallery ? section.gallery.draftId : ""
            onReorderRequested: (movingImageID, targetImageID) => {
                if (section.gallery.reordersThroughGallery) section.gallery.reorderPhoto(movingImageID, "")
            }
        }

        PhotoIntakeDragProxy { id: proxy }

        Flow {
            id: cards
            width: parent.width
            spacing: 8
            Repeater {
                model: section.gallery ? section.gallery.photos : null
                delegate: DraftPhotoCard {
                    required property int index
                    required property string imageID
                    required property url imageURL
                    required property real rotationDegrees
                    required property bool isPrimary
                    required property bool isPreviewSelected
                    required property bool canRemove
                    namePrefix: section.namePrefix
                    photoIndex: index
                    photoID: imageID
                    photoURL: imageURL
                    photoRotation: rotationDegrees
                    isMain: isPrimary
                    isChosen: isPreviewSelected
                    removable: canRemove
                    width: grid.cellWidth
                    height: section.cardHeight
                    gallery: section.gallery
                    dragState: section.dragState
                    dropActions: section.actions
                    dragProxy: proxy
                }
            }
        }
    }
}
