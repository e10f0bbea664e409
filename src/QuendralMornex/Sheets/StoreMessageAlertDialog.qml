import QtQuick
import QuendralMornex

// The store's message, over the window it is placed in while that window is
// where the seller is (the sheet shown last that is still up): the oldest
// message not read yet, under its title, until OK; then the next one. The
// window counts as up while it is visible. Whether it shows is worked out a
// turn of the event loop after what it follows moved, so that opening it
// never runs inside the change of a window or of the messages.
AppDialog {
    id: alertDialog

    required property StoreMessageAlert alert
    /// The window this dialog is in.
    required property var hostWindow

    readonly property bool hostShown: hostWindow ? hostWindow.visible === true : false

    objectName: "storeMessageAlert"
    title: alert ? alert.title : ""
    message: alert ? alert.message : ""
    buttons: [{title: "OK", role: "default"}]

    function showWhereTheSellerIs() {
        shown = alert !== null && hostShown && alert.hasMessage && alert.topWindow === hostWindow
    }
    function tellWhereTheSellerIs() {
        if (alert && hostWindow) {
            if (hostShown)
                alert.sheetShown(hostWindow)
            else
                alert.sheetHidden(hostWindow)
        }
        showWhereTheSellerIs()
    }
    onHostShownChanged: Qt.callLater(tellWhereTheSellerIs)
    Component.onCompleted: Qt.callLater(tellWhereTheSellerIs)
    Component.onDestruction: if (alert && hostWindow) alert.sheetHidden(hostWindow)

    Connections {
        target: alertDialog.alert
        function onChanged() { Qt.callLater(alertDialog.showWhereTheSellerIs) }
    }

    onButtonPressed: if (alert) alert.read()
    onCancelled: if (alert) alert.read()
}
