import QtQuick
import QtQuick.Controls
import QuendralMornex

// A menu of the draft list ribbons that picks one of the workspace's options
// (readiness, environment, date, sort): one item per option, named
// "<optionName>_<index>", each telling its position. The saved drafts and the
// published history ribbons wrote these item by item before.
DraftRibbonMenuControl {
    id: control

    property var options: []
    property string optionName

    /// Whether the menu has been opened: its items are made then, not with
    /// the ribbon, whose first show never opens it.
    property bool itemsWanted: false

    signal chosen(int index)

    width: Math.max(118, implicitWidth)

    Connections {
        target: control.menu
        function onAboutToShow() { control.itemsWanted = true }
    }

    ModelMenuItems {
        targetMenu: control.menu
        model: control.itemsWanted ? control.options : []
        delegate: AppMenuItem {
            required property var modelData
            required property int index
            objectName: control.optionName + "_" + index
            text: modelData
            onTriggered: control.chosen(index)
        }
    }
}
