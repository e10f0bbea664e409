import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// An on/off row of the eBay draft defaults card over a text value: ticked
// for "true", "yes", "on" or "1"; a click anywhere on the line reports the
// opposite as "true" or "false" through selectionEdited, whatever form the
// value had.
DraftDefaultsRow {
    id: field

    property DraftDefaultsEditor editor
    property string selection

    readonly property bool isOn: editor !== null && editor.booleanFieldIsOn(selection)

    signal selectionEdited(string value)

    AbstractButton {
        objectName: "booleanFieldButton"
        implicitHeight: content.implicitHeight + 12
        padding: 0
        focusPolicy: Qt.NoFocus
        background: Item { }
        contentItem: Item { }
        onClicked: if (field.editor) field.selectionEdited(field.editor.booleanFieldPressedValue(field.selection))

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
                font: AppFonts.font(AppFonts.medium, 12)
                color: AppPalette.ink
            }
        }
    }
}
