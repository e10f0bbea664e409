import QtQuick
import QuendralMornex

// The box around every input and read-only value of the profile sheet: a
// near-white rounded box with a thin muted border. Its content (a field, a
// text, a row of a text and a button) fills the box inside its margins; a
// disabled content leaves the box as it is.
Item {
    id: box

    default property alias content: contentItem.data
    // The value it holds is refused: outlined as every refused box is.
    property bool isRefused: false

    implicitWidth: (contentItem.children.length > 0 ? contentItem.children[0].implicitWidth : 0) + 24
    implicitHeight: (contentItem.children.length > 0 ? contentItem.children[0].implicitHeight : 0) + 18

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.97)
        border.width: 1
        border.color: box.isRefused ? FieldEditorRules.boxOutlineColor(true)
                                    : AppPalette.withOpacity(AppPalette.mutedInk, 0.26)
    }
    Item {
        id: contentItem
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        // The one content item fills the box.
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].anchors.fill = contentItem
        }
    }
}
