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
    // The value it holds is refused: the box is outlined as every refused box is.
    property bool isRefused: false
    // A stored value longer than the limit stays whole, outlined until the
    // seller shortens it.
    readonly property bool isPastLimit: editor.maxLength !== undefined && editor.maxLength !== null
                                        && FieldEditorRules.isPastLimit(editor.text, editor.maxLength)

    signal valueEdited(string value)

    Rectangle {
        id: box
        objectName: "fieldBox"
        implicitWidth: 120
        implicitHeight: Math.max(field.implicitHeight, clear.implicitHeight) + 17.5
        radius: 10
        color: Qt.rgba(1, 1, 1, editor.isLocked ? 0.74 : 0.92)
        border.width: editor.isLocked ? 1 : (editor.isRecentlyUpdated ? 1.5 : 1)
        border.color: editor.isLocked ? AppPalette.withOpacity(AppPalette.mutedInk, 0.2)
                    : editor.isRefused || editor.isPastLimit ? FieldEditorRules.boxOutlineColor(true)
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
}
