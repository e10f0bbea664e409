import QtQuick
import QtQuick.Controls
import QuendralMornex

// One photo of a draft's gallery, whichever kind the draft is: the thumbnail
// (the placeholder for a photo without a usable file), the "Main" badge on
// the first photo, remove and rotate buttons, and the accent outline while
// the seller has chosen it for the preview. A click chooses it; dragging it
// onto another card puts it just before that card, onto the grid puts it last.
Item {
    id: card

    property string namePrefix
    property int photoIndex: 0
    property string photoID
    property url photoURL
    property real photoRotation: 0
    property bool isMain: false
    property bool isChosen: false
    property bool removable: false

    property DraftPhotoGallery gallery
    property MainViewDragState dragState
    property PhotoDropActions dropActions
    property PhotoIntakeDragProxy dragProxy

    objectName: namePrefix + "Photo_" + photoIndex
    height: 96

    ImageThumbnail {
        anchors.fill: parent
        imageURL: card.photoURL
        maxPixelSize: 420
        rotationDegrees: card.photoRotation
        contentMode: LinuxImageThumbnail.Fill
        clip: true
    }

    RoundedBox {
        objectName: card.namePrefix + "PhotoOutline"
        anchors.fill: parent
        radius: 10
        borderWidth: card.isChosen ? 2 : 1
        borderColor: card.isChosen ? AppPalette.accent : Qt.rgba(1, 1, 1, 0.84)
    }

    Rectangle {
        objectName: card.namePrefix + "PhotoMainBadge"
        visible: card.isMain
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 6
        width: mainText.implicitWidth + 12
        height: mainText.implicitHeight + 6
        radius: height / 2
        color: AppPalette.withOpacity(AppPalette.accent, 0.90)
        Text {
            id: mainText
            anchors.centerIn: parent
            text: "Main"
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 9)
            color: "white"
        }
    }

    TapHandler {
        onTapped: card.gallery.choosePreview(card.photoID)
    }
    DragHandler {
        target: null
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        enabled: card.dragProxy !== null
        onActiveChanged: {
            if (active) {
                card.gallery.beginPhotoDrag(card.photoID)
                card.dragProxy.begin(["text/plain"], centroid.scenePosition, String(card.photoIndex + 1))
                // The photo's id travels as plain text, inside the window only.
                card.dragProxy.Drag.mimeData = { "text/plain": card.photoID }
            } else {
                // The drop may take this card away: nothing of it is read after.
                const proxy = card.dragProxy
                const state = card.dragState
                proxy.finish()
                state.endDrag()
            }
        }
        onCentroidChanged: if (active) card.dragProxy.moveTo(centroid.scenePosition)
    }

    PhotoDropArea {
        anchors.fill: parent
        kind: card.gallery ? card.gallery.photoDropKind : PhotoDropTarget.SavedDraftImage
        dragState: card.dragState
        actions: card.dropActions
        rowID: card.gallery ? card.gallery.draftId : ""
        draftID: card.gallery ? card.gallery.draftId : ""
        targetImageID: card.photoID
        onReorderRequested: (movingImageID, targetImageID) => {
            if (card.gallery.reordersThroughGallery) card.gallery.reorderPhoto(movingImageID, targetImageID)
        }
    }

    ListingPhotoCardControls {
        anchors.fill: parent
        anchors.margins: 6
        canRemove: card.removable
        onRemoveRequested: card.gallery.requestPhotoRemoval(card.photoID)
        onRotateClockwiseRequested: card.gallery.rotatePhotoClockwise(card.photoID)
    }
}
