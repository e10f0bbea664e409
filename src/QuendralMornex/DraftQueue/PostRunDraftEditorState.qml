import QtQuick
import QuendralMornex

// Stand-in for the selected draft's editor (its action bar and sections),
// which its own change replaces.
Item {
    property ContentView contentView
    property string rowId

    objectName: "postRunDraftEditorState"
}
