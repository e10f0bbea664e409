import QtQuick
import QuendralMornex

// What a sheet shows until its own view is built: its title, a line saying
// so, and a way to close it.
Item {
    id: placeholder

    property string title
    signal closeRequested()

    ModernEmptyState {
        anchors.fill: parent
        anchors.margins: 24
        title: placeholder.title
        systemImage: "info.circle"
        description: "This sheet is not available in this version yet."
    }

    PillButton {
        objectName: "sheetPlaceholderCloseButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 36
        text: "Close"
        onClicked: placeholder.closeRequested()
    }
}
