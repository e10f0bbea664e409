import QtQuick
import QtQuick.Controls
import QuendralMornex

// Shown in place of the main window when another copy of the application
// holds the data folder; closing it ends this copy, which changed nothing.
ApplicationWindow {
    id: inUseWindow

    required property string message

    width: 480
    height: 180
    minimumWidth: 360
    minimumHeight: 150
    visible: true
    title: "Quendral Mornex"
    palette.highlight: AppPalette.accent

    Column {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 18

        Text {
            objectName: "dataFolderInUseMessage"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: inUseWindow.message
        }

        Button {
            objectName: "dataFolderInUseCloseButton"
            anchors.right: parent.right
            text: "OK"
            onClicked: inUseWindow.close()
        }
    }
}
