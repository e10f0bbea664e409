import QtQuick
import QtQuick.Window
import QuendralMornex

// The outcome of a test or check started from the profile sheet, as a small
// modal window centred over it (the sheet shows it while it holds a result),
// wherever a window manager would or would not put it. Escape, the window's
// close button and every button of the window clear the result;
// "Reauthorize Account" then asks the sheet to reauthorize the account.
Window {
    id: resultWindow

    required property ProfileSheet sheet

    readonly property KeyTestResultSheet result: KeyTestResultSheet {
        sheet: resultWindow.sheet
    }

    title: result.isSuccess ? "Success" : result.heading
    modality: Qt.WindowModal
    flags: Qt.Dialog
    minimumWidth: result.minimumWidth
    minimumHeight: result.minimumHeight
    width: Math.max(420, content.implicitWidth)
    height: Math.max(minimumHeight, content.implicitHeight)
    color: AppPalette.surfaceSoft
    // Shown over the sheet it answers once made, not at the screen's corner.
    Component.onCompleted: SheetPlacement.showOver(resultWindow, transientParent)

    onClosing: Qt.callLater(function() { resultWindow.result.dismiss() })

    KeyTestResultSheetView {
        id: content
        anchors.fill: parent
        result: resultWindow.result
        focus: true
        Keys.onEscapePressed: resultWindow.result.dismiss()
    }
}
