import QtQuick
import QuendralMornex

// The eBay account data sheet as a modal window of at least 980 by 680. A
// fresh backend per presentation; while a blocking lock covers the sheet,
// Escape and the window's close button are refused like its other controls.
SheetWindow {
    id: sheetWindow

    readonly property EbayAccountDataSheet backend: EbayAccountDataSheet {
        router: sheetWindow.router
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
