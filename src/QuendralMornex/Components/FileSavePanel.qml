import QtQuick
import QtQuick.Window
import QuendralMornex

// Saves a copy of a file the program already wrote (a results file, a run log)
// to a place the user chooses, replacing a file of the same name there.
// exportCopy() returns at once; one of the three signals follows.
Item {
    id: panel

    property url sourceURL
    /// Where the panel opens: the user's documents folder unless the owner says otherwise.
    property url initialFolder: LinuxFileSavePanel.defaultFolder()
    /// The FileDialog, none until the first copy is asked for.
    readonly property QtObject dialog: made.dialog

    /// The copy is in place at `destination`.
    signal exported(url destination)
    /// Nothing was saved; `message` says why. An existing file there is unchanged.
    signal exportFailed(string message)
    /// The user closed the panel without choosing.
    signal cancelled()

    /// Asks where to save a copy of `source`; `contentTypes` are MIME types ("text/plain").
    function exportCopy(source, contentTypes) {
        panel.sourceURL = source
        const dialog = made.dialog ? made.dialog : makeDialog()
        dialog.nameFilters = LinuxFileSavePanel.nameFilters(contentTypes)
        dialog.currentFolder = panel.initialFolder
        dialog.selectedFile = LinuxFileSavePanel.suggestedDestination(source, panel.initialFolder)
        dialog.open()
    }

    // Made by address rather than by type, the first time it is asked for:
    // Qt Quick Dialogs loads then instead of at every launch.
    function makeDialog() {
        const dialog = Qt.createComponent("SaveFileDialog.qml").createObject(panel)
        // Follows the panel into whatever window shows it.
        dialog.parentWindow = Qt.binding(() => panel.Window.window)
        dialog.accepted.connect(() => {
            const error = LinuxFileSavePanel.copy(panel.sourceURL, dialog.selectedFile)
            if (error === "")
                panel.exported(dialog.selectedFile)
            else
                panel.exportFailed(error)
        })
        dialog.rejected.connect(() => panel.cancelled())
        made.dialog = dialog
        return dialog
    }

    QtObject {
        id: made
        property QtObject dialog: null
    }
}
