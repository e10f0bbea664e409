import QtQuick
import QtQuick.Controls
import QuendralMornex

// A single-line field whose value never grows past maxLength user-perceived
// characters (below 1: no limit). Every accepted keystroke reaches the owner
// at once through valueEdited. Only what the seller types or pastes is cut:
// a stored value longer than the limit is shown whole and shortened only by
// the seller, and an edit keeps only as much of what it inserts as fits,
// never removing text already there. Undo and Redo bring back what the field
// held, whatever its length.
TextField {
    id: field

    // The owner's value; the owner stores what valueEdited reports.
    property string value
    property int maxLength: 0
    // The text as last accepted, against which the next edit is measured, and
    // the owner's value as last handed in. Both are held as the script's own
    // strings: every read or write of a string property hands the script a
    // fresh copy of the whole line, and on each keystroke those copies add
    // up to a collection.
    property var acceptedText: ""
    property var handedValue: ""
    // While Undo or Redo runs, or a cut paste goes in: the text it brings is the field's own.
    property bool restoring: false

    signal valueEdited(string value)

    placeholderTextColor: AppPalette.withOpacity(AppPalette.mutedInk, 0.72)
    selectByMouse: true
    // Nothing here draws a hover, and Qt Quick delivers a hover to every
    // shown field that takes one, on each frame the pointer rests over it.
    hoverEnabled: false

    Keys.onPressed: event => {
        // A paste the limit cuts is inserted cut, as one step Undo takes back,
        // where setting the text back after it would clear the history.
        if (event.matches(StandardKey.Paste)) {
            const paste = FieldEditorRules.pasteThatFits(text, selectionStart, selectionEnd, maxLength)
            if (!paste.cut)
                return
            event.accepted = true
            const start = selectionStart
            // What is removed and inserted is the paste as it fits, not an edit to cut again.
            restoring = true
            if (selectionEnd > start)
                remove(start, selectionEnd)
            insert(start, paste.text)
            restoring = false
            const edited = text
            if (edited !== acceptedText) {
                acceptedText = edited
                if (handedValue !== edited)
                    valueEdited(edited)
            }
            return
        }
        const undoing = event.matches(StandardKey.Undo)
        if (!undoing && !event.matches(StandardKey.Redo)) {
            // A character the limit refuses is stopped before it lands, so the
            // field's text is never set back and its undo history stays whole.
            const typed = event.text
            if (typed.length > 0 && typed.charCodeAt(0) >= 32 && typed.charCodeAt(0) !== 127
                    && selectedText.length === 0 && FieldEditorRules.refusesTyped(text, cursorPosition, typed, maxLength))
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

    Component.onCompleted: {
        const incoming = value
        handedValue = incoming
        text = incoming
        acceptedText = incoming
    }
    // The field's text is the accepted text but while an edit is under way,
    // so the value is compared with that copy instead of reading the text.
    onValueChanged: {
        const incoming = value
        handedValue = incoming
        if (incoming !== acceptedText) {
            text = incoming
            acceptedText = incoming
        }
    }
    // `text` is read once. An edit within the limit is accepted as typed, so
    // only one past it asks for the cut.
    onTextEdited: {
        let edited = text
        if (!restoring && FieldEditorRules.hasMoreCharactersThan(edited, maxLength)) {
            const accepted = FieldEditorRules.limitedEdit(acceptedText, edited, maxLength)
            if (accepted.text !== edited) {
                text = accepted.text
                cursorPosition = accepted.cursorPosition
                edited = text
            }
        }
        acceptedText = edited
        if (handedValue !== edited)
            valueEdited(edited)
    }
}
