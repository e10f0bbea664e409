import QtQuick
import QtQuick.Controls
import QuendralMornex

// A multi-line text box whose text never grows past maxLength user-perceived
// characters (below 1: no limit). Every accepted edit reaches the owner at
// once through valueEdited; the owner's value comes back through `value`. A
// value from outside is shown whole, never cut; an edit keeps only as much of
// what it inserts as fits. Undo and Redo bring back what the box held,
// whatever its length, and a paste the limit cuts goes in cut as one step of
// the history. Drawn without a frame of its own: the owner frames it.
TextArea {
    id: area

    property string value
    property int maxLength: 0
    // The text as last accepted, against which the next edit is measured.
    property string acceptedText
    // While Undo or Redo runs, or a cut paste goes in: the text it brings is the box's own.
    property bool restoring: false

    signal valueEdited(string value)

    hoverEnabled: false
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.PlainText
    background: null
    selectionColor: AppPalette.accent
    selectByMouse: true

    Component.onCompleted: {
        acceptedText = value
        text = value
    }
    // A text from outside is taken whole, never cut.
    onValueChanged: {
        if (text !== value) {
            acceptedText = value
            text = value
        }
    }

    Keys.onPressed: event => {
        // A paste the limit cuts is inserted cut, as one step Undo
        // takes back, where setting the text back would clear the history.
        if (event.matches(StandardKey.Paste)) {
            const paste = FieldEditorRules.pasteThatFits(text, selectionStart, selectionEnd, area.maxLength)
            if (!paste.cut)
                return
            event.accepted = true
            const start = selectionStart
            // What goes in is the paste as it fits, not an edit to cut again.
            restoring = true
            FieldEditorRules.replaceAsOneStep(textDocument, start, selectionEnd, paste.text)
            restoring = false
            cursorPosition = start + paste.text.length
            return
        }
        const undoing = event.matches(StandardKey.Undo)
        if (!undoing && !event.matches(StandardKey.Redo)) {
            // A character the limit refuses is stopped before it lands,
            // so the box's undo history stays whole.
            const typed = event.text
            if (typed.length > 0 && typed.charCodeAt(0) >= 32 && typed.charCodeAt(0) !== 127
                    && selectedText.length === 0
                    && FieldEditorRules.refusesTyped(text, cursorPosition, typed, area.maxLength))
                event.accepted = true
            return
        }
        event.accepted = true
        restoring = true
        if (undoing)
            undo()
        else
            redo()
        restoring = false
    }

    // TextArea has no textEdited: tell the seller's edits from ours by
    // comparing with what was last accepted.
    onTextChanged: {
        if (text === area.acceptedText)
            return
        const accepted = FieldEditorRules.limitedEdit(area.acceptedText, text, restoring ? 0 : area.maxLength)
        area.acceptedText = accepted.text
        if (accepted.text !== text) {
            text = accepted.text
            cursorPosition = accepted.cursorPosition
        }
        if (area.value !== accepted.text)
            area.valueEdited(accepted.text)
    }
}
