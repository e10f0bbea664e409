import QtQuick
import QtQuick.Controls
import QuendralMornex

// Shown in place of the main window when the data folder cannot be held:
// another copy of the application holds it, or no lock can be taken on it.
// Closing it ends this copy, which changed nothing.
ApplicationWindow {
    id: unavailableWindow

    required property string message

    width: 480
    // The reason can run to several lines; the window grows to show it whole.
    height: Math.max(180, content.implicitHeight + 40)
    minimumWidth: 360
    minimumHeight: 150
    visible: true
    title: "Quendral Mornex"
    palette.highlight: AppPalette.accent

    Column {
        id: content
        anchors.fill: parent
        anchors.margins: 20
        spacing: 18

        Text {
            objectName: "dataFolderUnavailableMessage"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: unavailableWindow.message
        }

        Button {
            objectName: "dataFolderUnavailableCloseButton"
            anchors.right: parent.right
            text: "OK"
            onClicked: unavailableWindow.close()
        }
    }
}
