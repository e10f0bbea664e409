import QtQuick
import QtQuick.Window
import QuendralMornex

// The profile sheet as a modal window of at least 720 by 560 over the main
// window. The main view loads the profile afresh for each presentation and
// tells the sheet when it goes away. The result window and the eBay account data
// sheet open as windows transient for this one.
SheetWindow {
    id: sheetWindow

    required property ProfileSheet profileSheet

    sheet: SheetRouter.ProfileSheet
    title: "Profile & Setup"
    minimumWidth: 720
    minimumHeight: 560
    width: 760
    height: 720

    view: Component {
        ProfileSheetView {
            objectName: "profileSheetView"
            sheet: sheetWindow.profileSheet
        }
    }

    Loader {
        objectName: "keyTestResultWindowLoader"
        active: sheetWindow.profileSheet !== null && sheetWindow.profileSheet.hasKeyTestResult
        sourceComponent: KeyTestResultWindow {
            transientParent: sheetWindow
            sheet: sheetWindow.profileSheet
        }
    }

    // The eBay sign-in's code entry window, up while a sign-in waits for its code.
    Loader {
        objectName: "ebayOAuthCompletionWindowLoader"
        active: sheetWindow.profileSheet !== null && sheetWindow.profileSheet.ebayConnection !== null
                && sheetWindow.profileSheet.ebayConnection.isCompletionSheetPresented
        sourceComponent: EbayOAuthCompletionWindow {
            transientParent: sheetWindow
            connection: sheetWindow.profileSheet.ebayConnection
            storeMessages: sheetWindow.router ? sheetWindow.router.storeMessages : null
        }
    }

    Loader {
        objectName: "nestedAccountDataSheetLoader"
        active: sheetWindow.profileSheet !== null && sheetWindow.profileSheet.showingNestedEbayAccountDataSheet
        sourceComponent: EbayAccountDataSheetWindow {
            id: nested
            router: sheetWindow.router
            store: sheetWindow.router.store
            transientParent: sheetWindow
            Component.onCompleted: SheetPlacement.showOver(nested, sheetWindow)
            onClosing: (close) => { if (close.accepted) Qt.callLater(sheetWindow.profileSheet.dismissNestedEbayAccountDataSheet) }

            // Escape closes it as it closes the sheet from the sidebar (a refresh under way refuses the close).
            Shortcut {
                sequences: [StandardKey.Cancel]
                context: Qt.WindowShortcut
                onActivated: nested.close()
            }
        }
    }
}
