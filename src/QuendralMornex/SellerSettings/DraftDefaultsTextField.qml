import QtQuick
import QtQuick.Controls
import QuendralMornex

// A text row of the eBay draft defaults card in the profile sheet's field
// box. Typed or pasted text is kept to maxLength characters as the seller types
// (below 1: no limit); a stored value longer than that is shown whole, marked
// as every refused value is (the box outlined, the note under it) until the
// seller shortens it. Locked, it shows its value and cannot be focused. Every
// edit goes to the owner through edited(); the owner's value comes back
// through `text`.
DraftDefaultsRow {
    id: field

    property string text
    property string placeholder
    property int maxLength: 0
    property bool isLocked: false
    readonly property alias input: input
    readonly property string refusal: FieldEditorRules.lengthRefusal(field.text, field.maxLength)

    signal edited(string value)

    // The box, and the refusal's note under it while there is one.
    Item {
        implicitHeight: styledBox.implicitHeight + (note.visible ? 4 + note.implicitHeight : 0)

        ProfileStyledField {
            id: styledBox
            width: parent.width
            height: implicitHeight
            isRefused: field.refusal.length > 0
            opacity: field.isLocked ? 0.6 : 1

            ImmediateLimitedTextField {
                id: input
                objectName: "textFieldInput"
                value: field.text
                maxLength: field.maxLength
                placeholderText: field.placeholder
                enabled: !field.isLocked
                font: AppFonts.font(AppFonts.medium, 12)
                color: AppPalette.ink
                selectionColor: AppPalette.accent
                padding: 0
                background: null
                onValueEdited: value => field.edited(value)
            }
        }

        FieldRefusalNote {
            id: note
            objectName: "textFieldRefusal"
            y: styledBox.height + 4
            width: parent.width
            refusal: field.refusal
        }
    }
}
