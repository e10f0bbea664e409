import QtQuick
import QuendralMornex

// The run setup sheet's window: modal over the main window, at least 860 by
// 760. Escape and the window's close button cancel, as "Cancel" does: the
// router clears the open preset and the form keeps what was entered. While
// one of the form's option lists is open, Escape closes that list instead.
SheetWindow {
    id: sheetWindow

    required property ContentView contentView
    readonly property RunSetupFieldControls fieldControls: contentView ? contentView.runSetupFieldControls : null
    readonly property bool escapeClosesSheet: fieldControls === null || fieldControls.expandedDropdownKey === ""

    title: contentView && contentView.runSetupSheet ? contentView.runSetupSheet.setupTitle : "Run Setup"
    view: Component {
        RunSetupSheetView { contentView: sheetWindow.contentView }
    }

    // In the window's content, where the sheet's own Escape lives (and where
    // an open menu keeps Escape for itself).
    Item {
        Shortcut {
            enabled: !sheetWindow.escapeClosesSheet
            sequences: [StandardKey.Cancel]
            context: Qt.WindowShortcut
            onActivated: sheetWindow.fieldControls.collapseDropdown(sheetWindow.fieldControls.expandedDropdownKey)
        }
    }
}
