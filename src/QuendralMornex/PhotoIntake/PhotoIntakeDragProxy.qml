import QtQuick
import QuendralMornex

// What follows the pointer while photos or a group are dragged inside the
// window: a small badge that carries the drag to the drop targets under it.
// The sources start and end it; what is dragged lives in the window's drag
// state, never here.
Rectangle {
    id: proxy

    property string label

    width: 44
    height: 44
    radius: 12
    visible: Drag.active
    color: AppPalette.withOpacity(AppPalette.accent, 0.85)
    z: 1000
    Drag.hotSpot.x: width / 2
    Drag.hotSpot.y: height / 2
    Drag.dragType: Drag.Internal

    Text {
        anchors.centerIn: parent
        text: proxy.label
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 13)
        color: "white"
    }

    /// Starts a drag of `keys` at `scenePoint` (window coordinates).
    function begin(keys, scenePoint, label) {
        proxy.label = label
        proxy.Drag.keys = keys
        moveTo(scenePoint)
        proxy.Drag.active = true
    }
    function moveTo(scenePoint) {
        const local = proxy.parent.mapFromItem(null, scenePoint.x, scenePoint.y)
        proxy.x = local.x - width / 2
        proxy.y = local.y - height / 2
    }
    /// Ends the drag without a drop (its source went away).
    function cancel() {
        proxy.Drag.active = false
    }
    /// Drops on the target under the pointer; false when none took it.
    function finish() {
        if (!proxy.Drag.active) return false
        const action = proxy.Drag.drop()
        proxy.Drag.active = false
        return action !== Qt.IgnoreAction
    }
}
