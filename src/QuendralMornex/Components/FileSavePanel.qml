import QtQuick
import QtQuick.Dialogs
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
    readonly property alias dialog: dialog

    /// The copy is in place at `destination`.
    signal exported(url destination)
    /// Nothing was saved; `message` says why. An existing file there is unchanged.
    signal exportFailed(string message)
    /// The user closed the panel without choosing.
    signal cancelled()

    /// Asks where to save a copy of `source`; `contentTypes` are MIME types ("text/plain").
    function exportCopy(source, contentTypes) {
        panel.sourceURL = source
        dialog.nameFilters = LinuxFileSavePanel.nameFilters(contentTypes)
        dialog.currentFolder = panel.initialFolder
        dialog.selectedFile = LinuxFileSavePanel.suggestedDestination(source, panel.initialFolder)
        dialog.open()
    }

    FileDialog {
        id: dialog
        // Follows the panel into whatever window shows it.
        parentWindow: panel.Window.window
        fileMode: FileDialog.SaveFile
        onAccepted: {
            const error = LinuxFileSavePanel.copy(panel.sourceURL, selectedFile)
            if (error === "")
                panel.exported(selectedFile)
            else
                panel.exportFailed(error)
        }
        onRejected: panel.cancelled()
    }
}
