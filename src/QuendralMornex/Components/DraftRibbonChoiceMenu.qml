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

    signal chosen(int index)

    width: Math.max(118, implicitWidth)

    ModelMenuItems {
        targetMenu: control.menu
        model: control.options
        delegate: AppMenuItem {
            required property var modelData
            required property int index
            objectName: control.optionName + "_" + index
            text: modelData
            onTriggered: control.chosen(index)
        }
    }
}
