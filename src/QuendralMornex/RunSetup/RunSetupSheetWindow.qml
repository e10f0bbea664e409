import QtQuick
import QuendralMornex

// The run setup sheet's window: modal over the main window, at least 860 by
// 760. Escape and the window's close button cancel, as "Cancel" does: the
// router clears the open preset and the form keeps what was entered.
SheetWindow {
    id: sheetWindow

    property ContentView contentView

    title: contentView && contentView.runSetupSheet ? contentView.runSetupSheet.setupTitle : "Run Setup"
    view: Component {
        RunSetupSheetView { contentView: sheetWindow.contentView }
    }
}
