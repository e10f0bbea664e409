import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// A yes-or-no field of the run setup form whose value is stored as text. It
// reads "true", "yes", "on" and "1" as on; a press reports the opposite as
// "true" or "false" through selectionEdited, and nothing is written before
// the first press (a stored "yes" stays as it is until then).
AdaptiveDraftFieldLayout {
    id: field

    property RunSetupFieldControls controls
    property string selection

    readonly property bool isOn: controls !== null && controls.booleanFieldIsOn(selection)

    signal selectionEdited(string value)

    boxSize: FieldEditorRules.ExtraWide

    AbstractButton {
        id: toggle
        objectName: "booleanFieldButton"
        implicitWidth: 240
        implicitHeight: content.implicitHeight
        padding: 0
        focusPolicy: Qt.NoFocus
        background: Item { }
        contentItem: Item { }
        onClicked: if (field.controls) field.selectionEdited(field.controls.booleanFieldPressedValue(field.selection))

        RowLayout {
            id: content
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Text {
                objectName: "booleanFieldBox"
                text: AppSymbols.glyph(field.isOn ? "checkmark.square.fill" : "square")
                font: AppSymbols.font(14)
                color: field.isOn ? AppPalette.accent : AppPalette.mutedInk
            }
            Text {
                objectName: "booleanFieldText"
                text: field.isOn ? "On" : "Off"
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 11)
                color: AppPalette.ink
            }
        }
    }
}
