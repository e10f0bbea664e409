import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The single-line field of the listing editors, in the adaptive field frame:
// a rounded white box with the text and, when allowed and the field has text,
// the "Clear" button. The owner stores what valueEdited reports.
AdaptiveDraftFieldLayout {
    id: editor

    // The field's own value: a string property of this editor's besides would
    // take a copy of the whole text on every keystroke on its way down.
    property alias text: field.value
    property string placeholder
    property bool showClearButton: false
    // Undefined: no limit.
    property var maxLength: undefined
    // The owner's refusal of the value it holds (a note under the box), as
    // readiness names it; empty for none. A value longer than the limit is
    // refused by the field itself: stored longer, it stays whole, marked until
    // the seller shortens it.
    property string refusal
    // The note's object name, for an owner whose note has a name of its own.
    property string refusalNoteName: "fieldRefusalNote"
    readonly property string shownRefusal: editor.refusal.length > 0 ? editor.refusal
                                           : editor.maxLength === undefined || editor.maxLength === null ? ""
                                           : FieldEditorRules.lengthRefusal(editor.text, editor.maxLength)

    signal valueEdited(string value)

    // The box, and the refusal's note under it while there is one.
    Item {
        objectName: "fieldControlStack"
        implicitWidth: box.implicitWidth
        implicitHeight: box.implicitHeight + (note.visible ? 4 + note.implicitHeight : 0)

        Rectangle {
            id: box
            objectName: "fieldBox"
            width: parent.width
            implicitWidth: 120
            implicitHeight: Math.max(field.implicitHeight, clear.implicitHeight) + 17.5
            radius: 10
            color: Qt.rgba(1, 1, 1, editor.isLocked ? 0.74 : 0.92)
            border.width: editor.isLocked ? 1 : (editor.isRecentlyUpdated ? 1.5 : 1)
            // A refused value is outlined as every refused box is, locked or not.
            border.color: editor.shownRefusal.length > 0 ? FieldEditorRules.boxOutlineColor(true)
                        : editor.isLocked ? AppPalette.withOpacity(AppPalette.mutedInk, 0.2)
                        : editor.isRecentlyUpdated ? AppPalette.withOpacity(AppPalette.success, 0.72)
                        : FieldEditorRules.boxOutlineColor(false)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12.5
                anchors.rightMargin: 12.5
                anchors.topMargin: 8.75
                anchors.bottomMargin: 8.75
                spacing: 8

                ImmediateLimitedTextField {
                    id: field
                    objectName: "fieldText"
                    Layout.fillWidth: true
                    maxLength: editor.maxLength === undefined || editor.maxLength === null ? 0 : editor.maxLength
                    placeholderText: editor.placeholder
                    enabled: !editor.isLocked
                    background: null
                    padding: 0
                    font: AppFonts.font(AppFonts.regular, 11)
                    color: editor.isLocked ? AppPalette.mutedInk : AppPalette.ink
                    selectionColor: AppPalette.accent
                    // The owner stores the value and hands it back through `text`:
                    // writing `text` here would cut that binding, and the field
                    // would go on showing this value for whatever it is given next.
                    // Each edit goes on as the editor's own, without a script hop.
                    Component.onCompleted: FieldEditorRules.forwardValueEdits(field, editor)
                }
                ClearFieldButton {
                    id: clear
                    objectName: "fieldClearButton"
                    // Asked only of a field that offers the button: the rule takes
                    // a copy of the whole text on every keystroke.
                    visible: editor.showClearButton && !editor.isLocked && FieldEditorRules.hasText(editor.text)
                    onClicked: editor.valueEdited("")
                }
            }
        }

        FieldRefusalNote {
            id: note
            objectName: editor.refusalNoteName
            y: box.height + 4
            width: parent.width
            refusal: editor.shownRefusal
        }
    }
}
