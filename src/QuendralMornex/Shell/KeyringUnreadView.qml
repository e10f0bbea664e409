import QtQuick
import QtQuick.Controls
import QuendralMornex

// The main window while the launch could not read the system keyring: why,
// that the data waits unread, and Try Again or Quit. Nothing is read from the
// data folder or written to it until a read succeeds.
Item {
    id: unreadView

    required property LaunchKeyringState launchKeyring

    // On the backdrop the wait before it showed.
    AppBackdropView {
        anchors.fill: parent
    }

    Column {
        id: content
        anchors.centerIn: parent
        width: Math.min(520, unreadView.width - 56)
        spacing: 14

        Text {
            objectName: "keyringUnreadSymbol"
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppSymbols.glyph("lock.fill")
            font: AppSymbols.font(40)
            color: AppPalette.warning
        }
        Text {
            objectName: "keyringUnreadTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            text: "Could Not Read the System Keyring"
            font: AppFonts.font(AppFonts.demiBold, 17)
            color: AppPalette.ink
        }
        Text {
            objectName: "keyringUnreadMessage"
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            text: unreadView.launchKeyring ? unreadView.launchKeyring.message : ""
            font: AppFonts.font(AppFonts.regular, 13)
            color: AppPalette.ink
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10

            PillButton {
                objectName: "keyringTryAgainButton"
                // Ready for the keyboard, as the window's first answer.
                focus: true
                pillStyle: AppButtonStyle.primary
                text: "Try Again"
                onClicked: if (unreadView.launchKeyring) unreadView.launchKeyring.tryAgain()
            }
            PillButton {
                objectName: "keyringQuitButton"
                pillStyle: AppButtonStyle.secondary
                text: "Quit"
                onClicked: if (unreadView.launchKeyring) unreadView.launchKeyring.quit()
            }
        }
    }
}
