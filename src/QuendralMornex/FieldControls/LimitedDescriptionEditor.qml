import QtQuick
import QtQuick.Controls
import QuendralMornex

// The multi-line editor of the description and the condition description, with
// a placeholder, a limit in user-perceived characters (below 1: none) and a
// counter. A stored text longer than the limit is shown whole; an edit keeps
// only as much of what it inserts as fits. A text the upload refuses (the
// owner's `refusal`) is marked as every refused value is: the box outlined,
// the note under it and the counter in the refused colour.
Column {
    id: editor

    property string text
    property string placeholder
    property int maxLength: 0
    property bool isLocked: false
    // The owner's note of a text the upload refuses; empty for none. The box's
    // own limit may be below eBay's, so the editor judges no length itself.
    property string refusal

    signal valueEdited(string value)

    spacing: 4
    width: 360

    Rectangle {
        id: box
        objectName: "descriptionBox"
        width: editor.width
        height: 165
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.92)
        border.width: 1
        border.color: FieldEditorRules.boxOutlineColor(editor.refusal.length > 0)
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

            LimitedTextArea {
                id: area
                objectName: "descriptionText"
                value: editor.text
                maxLength: editor.maxLength
                enabled: !editor.isLocked
                font: AppFonts.font(AppFonts.regular, 11)
                color: editor.isLocked ? AppPalette.mutedInk : AppPalette.ink
                // The owner's value comes back through `text`, which is never
                // written here so that it keeps following the owner.
                onValueEdited: value => editor.valueEdited(value)
            }
        }
    }

    FontMetrics {
        id: descriptionLine
        font: AppFonts.font(AppFonts.regular, 11)
    }

    // The refusal's note, and the counter at the trailing edge.
    Item {
        width: editor.width
        height: Math.max(counter.implicitHeight, note.visible ? note.implicitHeight : 0)

        FieldRefusalNote {
            id: note
            objectName: "descriptionRefusal"
            width: Math.max(0, parent.width - counter.implicitWidth - 12)
            refusal: editor.refusal
        }
        Text {
            id: counter
            objectName: "descriptionCounter"
            anchors.right: parent.right
            text: FieldEditorRules.counterText(editor.text, editor.maxLength)
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: FieldEditorRules.counterColor(editor.text, editor.maxLength, editor.refusal.length > 0)
        }
    }
}
