import QtQuick
import QtQuick.Controls
import QuendralMornex

// The main window: the application menu, the root view and the one About window.
ApplicationWindow {
    id: mainWindow

    required property QuendralMornexApp app
    readonly property alias aboutWindow: aboutWindow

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
        QuendralMornexCommands {
            objectName: "applicationMenu"
            updateController: mainWindow.app.updateController
            onAboutRequested: aboutWindow.present()
        }
    }

    AppRootView {
        objectName: "appRootView"
        anchors.fill: parent
        contentView: mainWindow.app.contentView
        updateController: mainWindow.app.updateController
    }

    AboutWindow {
        id: aboutWindow
        updateController: mainWindow.app.updateController
    }

    Component.onCompleted: {
        // Before it shows: on a screen lower than the opening height it opens within the screen.
        SheetPlacement.fitMainWindow(mainWindow)
        app.watchHowWindowDraws(mainWindow)
        requestActivate()
    }
}
