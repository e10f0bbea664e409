import QtQuick
import QtQuick.Window
import QuendralMornex

// One sheet of the main window: loads the sheet's window while the router
// says the sheet is up, shows it centred over the main window and modal to
// it (or over `hostWindow`), fitted to the screen, and sends every way it
// closes (its own buttons, Escape, the window's close button) back to the
// router.
//
// A sheet named by its file (`sheetSource`, with `sheetProperties` set as it
// is made: everything the sheet declares required, the router among them for
// a sheet window) has its types loaded only when it is first up: a type
// written out in the window's own files is loaded, with everything it uses,
// before the window's first frame.
Loader {
    id: slot

    property SheetRouter router
    property int sheet: -1
    property url sheetSource
    property var sheetProperties: ({})
    // The sheet window a nested sheet is shown over while that is up; null: the main window.
    property Window hostWindow: null
    readonly property bool up: router !== null && router.presentedSheets.indexOf(sheet) >= 0

    active: up
    onUpChanged: loadSheetSource()
    Component.onCompleted: loadSheetSource()

    function loadSheetSource() {
        if (slot.sheetSource.toString() === "")
            return
        if (slot.up)
            slot.setSource(slot.sheetSource, slot.sheetProperties)
        else
            slot.source = ""
    }

    onLoaded: {
        const sheetWindow = item
        escapeCloser.createObject(sheetWindow.contentItem, {sheetWindow: sheetWindow})
        // Handled after the close event, never inside it: the router's change
        // unloads the window.
        sheetWindow.closing.connect(function(close) { if (close.accepted) Qt.callLater(slot.dismiss) })
        if (sheetWindow.dismissed !== undefined)
            sheetWindow.dismissed.connect(function() { Qt.callLater(slot.dismiss) })
        SheetPlacement.showOver(sheetWindow, slot.hostWindow ? slot.hostWindow : slot.Window.window)
    }

    function dismiss() {
        if (slot.up)
            slot.router.dismiss(slot.sheet)
    }

    Component {
        id: escapeCloser
        Shortcut {
            property Window sheetWindow
            // A sheet may keep Escape for a card or alert of its own while one is up.
            enabled: sheetWindow && (sheetWindow.escapeClosesSheet === undefined || sheetWindow.escapeClosesSheet)
            sequences: [StandardKey.Cancel]
            context: Qt.WindowShortcut
            onActivated: sheetWindow.close()
        }
    }
}
