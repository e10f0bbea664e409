import QtQuick.Dialogs

// The save panel's dialog. FileSavePanel makes it by address the first time
// a copy is asked for.
FileDialog {
    title: "Save a Copy"
    fileMode: FileDialog.SaveFile
}
