import QtQuick
import QtQuick.Controls
import QuendralMornex

// The photo library: the imported photos not yet in a group, as a grid of
// cards of one fixed width. A click selects or deselects a photo; a drag
// takes the selection (or the photo alone) to a group; photos dragged out of
// a group return here, and image files from outside are imported. The
// fixed-count intake shows the same grid with its own header and no drags.
PanelCard {
    id: card

    property PhotoIntake intake: null
    property PhotoIntakeDragProxy dragProxy: null
    property var density: ViewDensities.mainWindow
    /// The fixed-count intake: a header with a subtitle and warning, no photo drags.
    property bool isFixedCountIntake: false
    property string title: "Photo Library"
    property string subtitle: ""
    property string warning: ""
    property var emptyState: intake ? intake.libraryEmptyState : ({})
    readonly property int photoCount: intake ? intake.library.count : 0

    Item {
        anchors.fill: parent
        anchors.margins: card.density.sectionPadding

        Column {
            id: header
            width: parent.width
            spacing: 4

            Text {
                objectName: "photoLibraryTitle"
                text: card.title
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 17)
                color: AppPalette.ink
            }
            Text {
                visible: card.subtitle.length > 0
                width: parent.width
                text: card.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: AppFonts.font(AppFonts.regular, 12)
                color: AppPalette.mutedInk
            }
            IntakeStatusCapsule {
                objectName: "fixedCountIntakeWarning"
                visible: card.warning.length > 0
                text: card.warning
            }
        }

        ModernEmptyState {
            objectName: "photoLibraryEmptyState"
            visible: card.photoCount === 0
            anchors.top: header.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            title: card.emptyState.title || ""
            systemImage: card.emptyState.systemImage || ""
            description: card.emptyState.description || ""
            density: card.density
        }

        GridView {
            id: grid
            objectName: "photoLibraryGrid"
            visible: card.photoCount > 0
            anchors.top: header.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            topMargin: 4
            bottomMargin: 4
            cellWidth: card.density.poolCardWidth + 12
            cellHeight: 146 + 12
            // One row beyond each edge is built ahead, between frames, and its
            // photos decoded before it scrolls in (Qt 6.4's grid does not reuse
            // its cards: each row that comes into view is built anew).
            cacheBuffer: cellHeight
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            model: card.intake ? card.intake.library : null
            ScrollBar.vertical: OverflowScrollBar {}

            delegate: Item {
                id: cell
                required property string imageID
                required property string originalFilename
                required property url imageURL
                required property int rotationDegrees
                required property date importedAt
                required property bool isSelected
                objectName: "libraryPhoto_" + originalFilename
                width: grid.cellWidth
                height: grid.cellHeight
                // A cell that goes (a reset, a fast scroll) while its card is
                // still being built stops that build quietly.
                Component.onDestruction: photoCard.active = false

                // The card is built between frames, so that an import or a
                // scroll that brings many photos in at once never holds the
                // window; until then the cell shows the card's bare background.
                Rectangle {
                    visible: photoCard.status !== Loader.Ready
                    width: card.density.poolCardWidth
                    height: 146
                    radius: 12
                    color: Qt.rgba(1, 1, 1, 0.72)
                }
                Loader {
                    id: photoCard
                    width: card.density.poolCardWidth
                    height: 146
                    asynchronous: true
                    sourceComponent: SelectableImageCard {
                        imageURL: cell.imageURL
                        originalFilename: cell.originalFilename
                        rotationDegrees: cell.rotationDegrees
                        importedAt: cell.importedAt
                        isSelected: cell.isSelected
                        density: card.density
                    }
                }

                TapHandler {
                    onTapped: card.intake.toggleLibrarySelection(cell.imageID)
                }
                DragHandler {
                    id: drag
                    enabled: !card.isFixedCountIntake && card.dragProxy !== null
                    target: null
                    // The scrolling list around it never takes the drag over.
                    grabPermissions: PointerHandler.CanTakeOverFromAnything
                    onActiveChanged: {
                        if (active) {
                            card.intake.beginLibraryDrag(cell.imageID)
                            card.dragProxy.begin(["text/plain"], centroid.scenePosition, "")
                        } else {
                            // The drop may take this delegate away: nothing of it is read after.
                            const intake = card.intake
                            card.dragProxy.finish()
                            intake.endDrag()
                        }
                    }
                    onCentroidChanged: if (active) card.dragProxy.moveTo(centroid.scenePosition)
                }
            }
        }
    }

    PhotoDropHighlight {
        anchors.fill: parent
        active: card.intake !== null && card.intake.isPoolFileDropTargeted
    }

    DropArea {
        objectName: "photoLibraryDropArea"
        anchors.fill: parent
        onEntered: (drag) => {
            // The intake takes files only; the library also takes photos back from a group.
            const accepts = card.intake.acceptsLibraryDrag() &&
                !(card.isFixedCountIntake && card.intake.dragState.isDragging)
            drag.accepted = accepts
            if (accepts) card.intake.setPoolFileDropTargeted(true)
        }
        onExited: card.intake.setPoolFileDropTargeted(false)
        onDropped: (drop) => {
            const imageData = {}
            for (const format of drop.formats) {
                if (format.startsWith("image/")) imageData[format] = drop.getDataAsArrayBuffer(format)
            }
            if (card.intake.dropOnLibrary(drop.urls, imageData)) drop.acceptProposedAction()
            else drop.accepted = false
        }
    }
}
