import QtQuick
import QuendralMornex

// The three buttons after a custom item specific's value: clear the value,
// edit the specific in its sheet, remove it (at once, without asking). The
// row's owner carries each out.
Row {
    id: actions

    signal clearRequested()
    signal editRequested()
    signal removeRequested()

    spacing: 8

    ClearFieldButton {
        objectName: "clearSpecificButton"
        anchors.verticalCenter: parent.verticalCenter
        onClicked: actions.clearRequested()
    }
    EditorAccessoryIconButton {
        objectName: "editSpecificButton"
        anchors.verticalCenter: parent.verticalCenter
        systemImage: "square.and.pencil"
        tint: AppPalette.accent
        onClicked: actions.editRequested()
    }
    EditorAccessoryIconButton {
        objectName: "removeSpecificButton"
        anchors.verticalCenter: parent.verticalCenter
        systemImage: "trash"
        tint: AppPalette.danger
        onClicked: actions.removeRequested()
    }
}
