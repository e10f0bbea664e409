import QtQuick
import QuendralMornex

// The main window while the launch waits for the system keyring to answer:
// the product's mark and one line on the house backdrop, as the window looks
// once the application is in it.
Item {
    id: waitView

    AppBackdropView {
        anchors.fill: parent
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(520, waitView.width - 56)
        spacing: 14

        Image {
            objectName: "keyringWaitMark"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 92
            height: 92
            source: "qrc:/QuendralMornex/resources/AppIconRuntime.png"
            sourceSize.width: 184
            sourceSize.height: 184
            fillMode: Image.PreserveAspectFit
            smooth: true
            Accessible.ignored: true
        }
        Text {
            objectName: "keyringWait"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: "Waiting for the system keyring…"
            font: AppFonts.font(AppFonts.medium, 15)
            color: AppPalette.ink
        }
    }
}
