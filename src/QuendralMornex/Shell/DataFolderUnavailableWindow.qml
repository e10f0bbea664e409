import QtQuick
import QtQuick.Controls
import QuendralMornex

// Shown in place of the main window when the data folder cannot be held:
// another copy of the application holds it, or no lock can be taken on it.
// Closing it ends this copy, which changed nothing. It has the look of the
// application's other small windows: the house surface, fonts and pill button.
ApplicationWindow {
    id: unavailableWindow

    required property string message

    width: 480
    // The reason can run to several lines; the window grows to show it whole.
    height: Math.max(180, content.implicitHeight + 56)
    minimumWidth: 360
    minimumHeight: 150
    visible: true
    title: "Quendral Mornex"
    color: AppPalette.surfaceSoft
    palette.highlight: AppPalette.accent

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.98)
    }

    Column {
        id: content
        anchors.fill: parent
        anchors.margins: 28
        spacing: 14

        Text {
            objectName: "dataFolderUnavailableSymbol"
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppSymbols.glyph("exclamationmark.triangle.fill")
            font: AppSymbols.font(40)
            color: AppPalette.warning
        }
        Text {
            objectName: "dataFolderUnavailableMessage"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            text: unavailableWindow.message
            font: AppFonts.font(AppFonts.regular, 13)
            color: AppPalette.ink
        }
        PillButton {
            objectName: "dataFolderUnavailableCloseButton"
            anchors.horizontalCenter: parent.horizontalCenter
            pillStyle: AppButtonStyle.primary
            text: "OK"
            onClicked: unavailableWindow.close()
        }
    }
}
