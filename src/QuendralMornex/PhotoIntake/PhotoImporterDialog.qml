import QtQuick.Dialogs

// A photo importer's panel: the desktop's own dialog, taking several photos
// at once. WorkspaceImportersLayer makes it by address the first time its
// importer is asked for.
FileDialog {
    fileMode: FileDialog.OpenFiles
}
