import QtQuick
import QtQuick.Window
import QuendralMornex

// The template picker's window: modal over the main window, at least 980 by
// 620. Closing it any way goes back to the router, which opens the run setup
// only when a template was chosen. The rename sheet opens over it.
SheetWindow {
    id: sheetWindow

    required property RunSetupTemplatePicker picker
    // Escape belongs to the delete confirmation or the rename sheet while one is up.
    readonly property bool escapeClosesSheet: picker === null
                                              || (!picker.hasPendingDeletion && !picker.renameSheet.isOpen)

    objectName: "runSetupTemplatePickerSheet"
    title: picker ? picker.title : "Use Template"
    view: Component {
        RunSetupTemplatePickerView { picker: sheetWindow.picker }
    }

    Loader {
        id: renameSheetSlot
        objectName: "templatePickerRenameSheetSlot"
        active: sheetWindow.picker !== null && sheetWindow.picker.renameSheet.isOpen
        sourceComponent: RunSetupTemplateNameSheet { nameSheet: sheetWindow.picker.renameSheet }
        onLoaded: SheetPlacement.showOver(item, sheetWindow)
    }
}
