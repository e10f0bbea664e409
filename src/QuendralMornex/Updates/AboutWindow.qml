import QtQuick
import QtQuick.Window
import QuendralMornex

// The one About window, sized to its content and not resizable beyond it.
Window {
    id: window

    required property AppUpdateController updateController

    objectName: "about-quendral-mornex"
    title: "About Quendral Mornex"
    flags: Qt.Dialog
    visible: false
    // Bound to the content, not to the window's own size: a window manager
    // holds the window to its bounds, so they must move with the content.
    width: view.implicitWidth
    height: view.implicitHeight
    minimumWidth: view.implicitWidth
    maximumWidth: view.implicitWidth
    minimumHeight: view.implicitHeight
    maximumHeight: view.implicitHeight

    /// Shows the window centred over the main window (its frame is known
    /// there, this one's not yet), or brings it forward when it is open.
    function present() {
        if (!visible)
            SheetPlacement.showOver(window, transientParent)
        raise()
        requestActivate()
    }

    AboutQuendralMornexView {
        id: view
        objectName: "aboutView"
        anchors.fill: parent
        updateController: window.updateController
    }
}
