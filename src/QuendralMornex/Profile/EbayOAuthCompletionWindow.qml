import QtQuick
import QtQuick.Controls
import QuendralMornex

// The code entry window, modal and transient for the profile sheet, up
// while a sign-in waits for its code (the sheet makes it only then), centred
// over the sheet wherever a window manager would or would not put it. Escape
// and the window's close button close it like its Close button; a waiting
// automatic exchange still runs.
Window {
    id: completionWindow

    required property EbayConnection connection
    /// The store's messages, told here while this window is on top (a failed exchange among them).
    property StoreMessageAlert storeMessages: null

    title: "Complete eBay Authorization"
    modality: Qt.WindowModal
    flags: Qt.Dialog
    width: Math.max(minimumWidth, content.implicitWidth)
    height: Math.max(minimumHeight, content.implicitHeight)
    minimumWidth: 560
    minimumHeight: 330
    color: AppPalette.surfaceSoft
    Component.onCompleted: SheetPlacement.showOver(completionWindow, transientParent)

    onClosing: {
        if (connection)
            connection.closeCompletionSheet()
    }

    EbayOAuthCompletionSheetView {
        id: content
        anchors.fill: parent
        connection: completionWindow.connection
        focus: true
        Keys.onEscapePressed: completionWindow.connection.closeCompletionSheet()
    }

    StoreMessageAlertDialog {
        alert: completionWindow.storeMessages
        hostWindow: completionWindow
    }
}
