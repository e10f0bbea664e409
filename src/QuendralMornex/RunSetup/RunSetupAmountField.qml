import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// A money field of the run setup form in the shared field frame. Every
// keystroke goes to the owner at once (valueEdited); while the field has
// focus it keeps what the seller typed, filtered to digits, points and
// commas, so "12," stays on screen until its decimals come; it shows the
// stored amount again when focus leaves or the amount changes elsewhere.
// Locked, it is dimmed and shows the stored amount.
AdaptiveDraftFieldLayout {
    id: field

    property RunSetupFieldControls controls
    property string text
    property string placeholder: "0.00"

    signal valueEdited(string value)

    boxSize: FieldEditorRules.ExtraWide

    Rectangle {
        id: box
        objectName: "amountBox"
        implicitWidth: 240
        implicitHeight: Math.max(input.implicitHeight, clear.implicitHeight) + 17.5
        radius: 10
        color: Qt.rgba(1, 1, 1, field.isLocked ? 0.74 : 0.92)
        border.width: 1
        border.color: field.isLocked ? AppPalette.withOpacity(AppPalette.mutedInk, 0.2)
                                     : AppPalette.withOpacity(AppPalette.accent, 0.24)

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12.5
            anchors.rightMargin: 12.5
            anchors.topMargin: 8.75
            anchors.bottomMargin: 8.75
            spacing: 8

            StoredTextField {
                id: input
                objectName: "amountText"
                Layout.fillWidth: true
                enabled: !field.isLocked
                storedText: field.text
                keystrokeText: function(typed) {
                    return field.controls ? field.controls.amountKeystrokeText(typed) : typed
                }
                placeholderText: field.placeholder
                background: null
                padding: 0
                font: AppFonts.font(AppFonts.regular, 11)
                color: field.isLocked ? AppPalette.mutedInk : AppPalette.ink
                selectionColor: AppPalette.accent

                onTyped: value => field.valueEdited(value)
            }
            ClearFieldButton {
                id: clear
                objectName: "amountClearButton"
                visible: !field.isLocked && FieldEditorRules.hasText(input.text)
                onClicked: {
                    input.text = ""
                    field.valueEdited("")
                }
            }
        }
    }
}
