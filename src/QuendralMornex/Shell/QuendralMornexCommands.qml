import QtQuick
import QtQuick.Controls
import QuendralMornex

// The application menu: "About Quendral Mornex" and "Check for Updates…".
AppMenu {
    id: menu

    required property AppUpdateController updateController
    readonly property AppUpdateViewState viewState: AppUpdateViewState {
        updateController: menu.updateController
    }

    /// Open the About window, or bring it forward.
    signal aboutRequested()

    title: "Quendral Mornex"

    AppMenuItem {
        objectName: "aboutMenuItem"
        text: "About Quendral Mornex"
        onTriggered: menu.aboutRequested()
    }

    AppMenuSeparator {}

    AppMenuItem {
        objectName: "checkForUpdatesMenuItem"
        text: "Check for Updates…"
        enabled: menu.viewState.canCheckForUpdates
        onTriggered: {
            menu.aboutRequested()
            menu.viewState.checkForUpdates()
        }
    }
}
