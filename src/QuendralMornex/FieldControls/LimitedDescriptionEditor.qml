import QtQuick
import QtQuick.Controls
import QuendralMornex

// The multi-line editor of the description and the condition description, with
// a placeholder, a limit in user-perceived characters (below 1: none) and a
// counter. A stored text longer than the limit is shown whole, the counter in
// the accent colour; an edit keeps only as much of what it inserts as fits.
Column {
    id: editor

    property string text
    property string placeholder
    property int maxLength: 0
    property bool isLocked: false
    property string acceptedText

    signal valueEdited(string value)

    spacing: 4
    width: 360

    Component.onCompleted: {
        acceptedText = text
        area.text = text
    }
    // A text from outside is taken whole, never cut.
    onTextChanged: {
        if (area.text !== text) {
            acceptedText = text
            area.text = text
        }
    }

    Rectangle {
        id: box
        width: editor.width
        height: 165
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.92)
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.accent, 0.24)
        clip: true

        Text {
            objectName: "descriptionPlaceholder"
            x: 17.5
            y: 15
            width: parent.width - 35
            visible: editor.text.length === 0
            text: editor.placeholder
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.regular, 11)
            color: AppPalette.withOpacity(AppPalette.mutedInk, 0.72)
        }

        // The wheel scrolls a long text, then the editor around the box.
        TextBoxScrollView {
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            anchors.topMargin: 3.75
            anchors.bottomMargin: 3.75
            lineHeight: descriptionLine.height
            textArea: area

            TextArea {
                id: area
                objectName: "descriptionText"
                hoverEnabled: false
                enabled: !editor.isLocked
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                background: null
                font: AppFonts.font(AppFonts.regular, 11)
                color: editor.isLocked ? AppPalette.mutedInk : AppPalette.ink
                selectionColor: AppPalette.accent
                selectByMouse: true
                // While Undo or Redo runs, or a cut paste goes in: the text it brings is the editor's own.
                property bool restoring: false

                Keys.onPressed: event => {
                    // A paste the limit cuts is inserted cut, as one step Undo
                    // takes back, where setting the text back would clear the history.
                    if (event.matches(StandardKey.Paste)) {
                        const paste = FieldEditorRules.pasteThatFits(text, selectionStart, selectionEnd,
                                                                     editor.maxLength)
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
                        // so the editor's undo history stays whole.
                        const typed = event.text
                        if (typed.length > 0 && typed.charCodeAt(0) >= 32 && typed.charCodeAt(0) !== 127
                                && selectedText.length === 0
                                && FieldEditorRules.refusesTyped(text, cursorPosition, typed, editor.maxLength))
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
                    if (text === editor.acceptedText)
                        return
                    const accepted = FieldEditorRules.limitedEdit(editor.acceptedText, text,
                                                                  restoring ? 0 : editor.maxLength)
                    editor.acceptedText = accepted.text
                    if (accepted.text !== text) {
                        text = accepted.text
                        cursorPosition = accepted.cursorPosition
                    }
                    // The owner's value comes back through `text`, which is never
                    // written here so that it keeps following the owner.
                    if (editor.text !== accepted.text)
                        editor.valueEdited(accepted.text)
                }
            }
        }
    }

    FontMetrics {
        id: descriptionLine
        font: AppFonts.font(AppFonts.regular, 11)
    }

    Text {
        objectName: "descriptionCounter"
        width: editor.width
        horizontalAlignment: Text.AlignRight
        text: FieldEditorRules.counterText(editor.text, editor.maxLength)
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.medium, 10)
        color: FieldEditorRules.counterColor(editor.text, editor.maxLength)
    }
}
