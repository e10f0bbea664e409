import QtQuick
import QuendralMornex

// The detail pane's editor state for a queue draft whose build succeeded:
// the edit action bar as the ribbon, the draft's sections below. While it is
// shown it names its row to the detail, which reveals that row's sections;
// another row, or the state going away, cancels the reveal in progress.
Item {
    id: editorState

    property ContentView contentView
    property string rowId
    readonly property PostRunDraftDetail detail: contentView ? contentView.postRunDraftDetail : null

    objectName: "postRunDraftEditorState"

    Binding {
        target: editorState.detail
        property: "rowId"
        value: editorState.rowId
        when: editorState.detail !== null
    }
    Component.onDestruction: if (detail) detail.rowId = ""

    Column {
        anchors.fill: parent
        spacing: 12

        PostRunDraftEditActionBarView {
            id: actionBar
            objectName: "postRunDraftActionBar"
            width: parent.width
            contentView: editorState.contentView
            rowId: editorState.rowId
        }
        PostRunDraftDetailView {
            objectName: "postRunDraftDetail"
            width: parent.width
            height: Math.max(0, parent.height - actionBar.height - parent.spacing)
            contentView: editorState.contentView
            rowId: editorState.rowId
        }
    }
}
