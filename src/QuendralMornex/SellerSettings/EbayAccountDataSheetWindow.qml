import QtQuick
import QuendralMornex

// The eBay account data sheet as a modal window of at least 980 by 680. A
// fresh backend per presentation; while a blocking lock covers the sheet,
// Escape and the window's close button are refused like its other controls.
SheetWindow {
    id: sheetWindow

    /// The store whose account data the sheet shows and refreshes.
    required property AppStore store
    readonly property EbayAccountDataSheet backend: EbayAccountDataSheet {
        store: sheetWindow.store
    }

    sheet: SheetRouter.EbayAccountDataSheet
    title: "eBay Account Data"
    minimumWidth: 980
    minimumHeight: 680

    onClosing: (close) => {
        if (backend.isBlocked)
            close.accepted = false
    }

    view: Component {
        EbayAccountDataSheetView {
            sheet: sheetWindow.backend
            onCloseRequested: sheetWindow.close()
        }
    }
}
