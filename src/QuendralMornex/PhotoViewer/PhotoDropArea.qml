import QtQuick
import QuendralMornex

// A drop target over a row or a photo gallery. It accepts only what the
// window's drag state says is being dragged, never the dragged data itself.
DropArea {
    id: area

    property alias kind: target.kind
    property alias dragState: target.dragState
    property alias actions: target.actions
    property alias rowID: target.rowID
    property alias targetImageID: target.targetImageID
    property alias draftID: target.draftID

    signal reorderRequested(string movingImageID, string targetImageID)

    keys: ["text/plain", "text/uri-list"]

    PhotoDropTarget {
        id: target
        onReorderRequested: (movingImageID, targetImageID) => area.reorderRequested(movingImageID, targetImageID)
    }

    onEntered: (drag) => { drag.accepted = target.validate() && target.enter() }
    onPositionChanged: (drag) => { drag.accepted = target.update() }
    onDropped: (drop) => {
        if (target.drop()) drop.acceptProposedAction()
        else drop.accepted = false
    }
}
