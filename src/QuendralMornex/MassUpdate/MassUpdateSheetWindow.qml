import QtQuick
import QuendralMornex

// The mass update sheet's window: modal over the main window, at least
// 860 by 900. Closing it any way goes back to the router, which clears the
// form.
SheetWindow {
    id: sheetWindow

    required property MassUpdateSheet massUpdateSheet

    title: "Mass Update Drafts"
    view: Component {
        MassUpdateSheetView { sheet: sheetWindow.massUpdateSheet }
    }
}
