import QtQuick
import QuendralMornex

// One confirmation or alert of the main window, drawn from the entry its
// backend gives. It opens while the entry is shown and closes when the
// backend clears it; Escape counts as the cancel button.
AppDialog {
    id: dialog

    required property WorkspaceDialogs dialogs
    /// {key, shown, title, message, buttons: [{title, role}]}
    required property var entry

    readonly property string key: entry ? entry.key : ""

    objectName: key
    title: entry ? entry.title : ""
    message: entry ? entry.message : ""
    buttons: entry ? entry.buttons : []
    shown: entry ? entry.shown : false

    onButtonPressed: index => { if (dialog.dialogs) dialog.dialogs.press(dialog.key, index) }
    // The backend hears Escape as the cancel button.
    onCancelled: if (dialogs) dialogs.dismiss(key)
}
