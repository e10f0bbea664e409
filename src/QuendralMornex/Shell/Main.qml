import QtQuick
import QtQuick.Controls
import QuendralMornex

// The main window: the application menu, the root view and the one About window.
ApplicationWindow {
    id: mainWindow

    // None while the launch waits for the keyring to answer: the window then
    // says only that, and takes the application in place once it comes.
    property QuendralMornexApp app: null
    // Only while the launch has no application: once a read of the keyring
    // failed, the window says so in place of the wait, with Try Again and Quit.
    property LaunchKeyringState launchKeyring: null
    readonly property bool keyringUnread: app === null && launchKeyring !== null && launchKeyring.unread
    readonly property alias aboutWindow: aboutWindow
    // The window's first frame is one the UI thread waits for: while the
    // launch waits for the keyring it draws only the window's background, so
    // that a close is acted on at once however long the processor takes to
    // draw the wait, in the frames after it.
    property bool drawnOnce: false
    onFrameSwapped: drawnOnce = true

    // The opening size, fitted to the screen's available area as it opens (never below the minimum).
    width: ViewDensities.openingWindowWidth
    height: ViewDensities.openingWindowHeight
    // The root view's floor: room for the sidebar beside the smallest workspace.
    minimumWidth: ViewDensities.minimumRootWidth
    minimumHeight: ViewDensities.mainWindow.minWindowHeight
    visible: true
    title: "Quendral Mornex"
    palette.highlight: AppPalette.accent

    menuBar: AppMenuBar {
        visible: mainWindow.app !== null

        QuendralMornexCommands {
            objectName: "applicationMenu"
            updateController: mainWindow.app ? mainWindow.app.updateController : null
            onAboutRequested: aboutWindow.present()
        }
    }

    Loader {
        anchors.fill: parent
        active: mainWindow.app !== null
        sourceComponent: AppRootView {
            objectName: "appRootView"
            contentView: mainWindow.app.contentView
            updateController: mainWindow.app.updateController
        }
    }

    Loader {
        anchors.fill: parent
        active: mainWindow.app === null && !mainWindow.keyringUnread && mainWindow.drawnOnce
        sourceComponent: KeyringWaitView {
            objectName: "keyringWaitView"
        }
    }

    Loader {
        anchors.fill: parent
        // Its Try Again takes the keyboard while it shows, and nothing after.
        focus: mainWindow.keyringUnread
        active: mainWindow.keyringUnread
        sourceComponent: KeyringUnreadView {
            objectName: "keyringUnread"
            launchKeyring: mainWindow.launchKeyring
        }
    }

    AboutWindow {
        id: aboutWindow
        updateController: mainWindow.app ? mainWindow.app.updateController : null
    }

    // A close, however it comes, goes at once unless a change is not on disk
    // after one more try: the window then asks first, its sheets closed.
    onClosing: (close) => {
        if (mainWindow.app && !mainWindow.app.mainWindowClose.mayClose(mainWindow))
            close.accepted = false
    }

    AppDialog {
        id: quitConfirmation
        objectName: "quitConfirmation"

        readonly property MainWindowClose backend: mainWindow.app ? mainWindow.app.mainWindowClose : null

        title: backend ? backend.confirmationTitle : ""
        message: backend ? backend.confirmationMessage : ""
        buttons: backend ? backend.confirmationButtons : []
        shown: backend ? backend.confirmationShown : false

        onButtonPressed: index => { if (backend) backend.press(index) }
        // Escape keeps the window open.
        onCancelled: if (backend) backend.keepWindowOpen()
    }

    Connections {
        target: quitConfirmation.backend
        // Once the button's own handling is done: the window then goes.
        function onCloseConfirmed() { Qt.callLater(mainWindow.close) }
    }

    // The window that waited for the keyring takes the application once it is made.
    onAppChanged: if (app) app.answerEveryCloseOf(mainWindow)

    Component.onCompleted: {
        // Before it shows: on a screen lower than the opening height it opens within the screen.
        SheetPlacement.fitMainWindow(mainWindow)
        if (app) {
            app.watchHowWindowDraws(mainWindow)
            app.answerEveryCloseOf(mainWindow)
        }
        requestActivate()
    }
}
