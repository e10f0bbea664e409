import QtQuick
import QtQuick.Controls
import QuendralMornex

// One sheet of the main window whose view is hosted here: a modal window of
// the sheet's size with the view loaded as its content. The size is what the
// sheet asks for; shown through SheetPlacement, it gives way to a smaller
// screen and the view scrolls. Closing it (the view, Escape, the window's
// close button) is the router's to handle; the layer connects that when it
// shows the window. While it is the sheet on top, the store's messages are
// told over it.
Window {
    id: sheetWindow

    required property SheetRouter router
    required property int sheet
    /// The sheet's view; it fills the window.
    property Component view

    readonly property int sheetMinimumWidth: router && sheet >= 0 ? router.minimumWidth(sheet) : 640
    readonly property int sheetMinimumHeight: router && sheet >= 0 ? router.minimumHeight(sheet) : 480
    readonly property bool fixedSize: router && sheet >= 0 ? router.isFixedSize(sheet) : false

    modality: Qt.WindowModal
    flags: Qt.Dialog
    width: sheetMinimumWidth
    height: sheetMinimumHeight
    minimumWidth: sheetMinimumWidth
    minimumHeight: sheetMinimumHeight
    maximumWidth: fixedSize ? sheetMinimumWidth : 16777215
    maximumHeight: fixedSize ? sheetMinimumHeight : 16777215

    AppBackdropView {
        anchors.fill: parent
    }

    Loader {
        id: viewLoader
        objectName: "sheetViewLoader"
        anchors.fill: parent
        sourceComponent: sheetWindow.view
    }

    // What the store tells while the seller is in this sheet is told here, not behind it.
    StoreMessageAlertDialog {
        alert: sheetWindow.router ? sheetWindow.router.storeMessages : null
        hostWindow: sheetWindow
    }
}
