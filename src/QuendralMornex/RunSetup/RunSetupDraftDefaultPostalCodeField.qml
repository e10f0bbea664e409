import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The "Postal Code" field of the run setup's draft defaults: a single-line
// field in the shared frame that hands every keystroke to the owner, which
// stores the code sanitised. While it has the focus it keeps what the seller
// typed as long as that stores as the stored code, so a space between two
// parts stays on screen until the next character comes; otherwise, and once
// the focus leaves, it shows the stored code.
AdaptiveDraftFieldLayout {
    id: field

    property RunSetupDraftDefaultsFields backend
    // The stored, sanitised code.
    property string text
    property string placeholder
    property int maxLength: 0
    property string typed

    readonly property string shown: input.activeFocus && backend !== null
                                    ? backend.postalCodeShownWhileTyping(typed, text) : text
    // A stored code longer than the limit stays whole, marked as every refused value is.
    readonly property string refusal: FieldEditorRules.lengthRefusal(field.text, field.maxLength)

    signal valueEdited(string value)

    boxSize: FieldEditorRules.ExtraWide

    // The box, and the refusal's note under it while there is one.
    Item {
        implicitWidth: box.implicitWidth
        implicitHeight: box.implicitHeight + (note.visible ? 4 + note.implicitHeight : 0)

        Rectangle {
            id: box
            objectName: "postalCodeBox"
            width: parent.width
            implicitWidth: 240
            implicitHeight: Math.max(input.implicitHeight, clear.implicitHeight) + 17.5
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.92)
            border.width: 1
            border.color: FieldEditorRules.boxOutlineColor(field.refusal.length > 0)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12.5
                anchors.rightMargin: 12.5
                anchors.topMargin: 8.75
                anchors.bottomMargin: 8.75
                spacing: 8

                ImmediateLimitedTextField {
                    id: input
                    objectName: "postalCodeText"
                    Layout.fillWidth: true
                    value: field.shown
                    maxLength: field.maxLength
                    placeholderText: field.placeholder
                    background: null
                    padding: 0
                    font: AppFonts.font(AppFonts.regular, 11)
                    color: AppPalette.ink
                    selectionColor: AppPalette.accent
                    // Stored first, so the stored code already follows the keystroke when the typed text is kept.
                    onValueEdited: value => {
                        field.valueEdited(value)
                        field.typed = value
                    }
                }
                ClearFieldButton {
                    id: clear
                    objectName: "postalCodeClearButton"
                    visible: FieldEditorRules.hasText(field.text)
                    onClicked: {
                        field.valueEdited("")
                        field.typed = ""
                    }
                }
            }
        }

        FieldRefusalNote {
            id: note
            objectName: "postalCodeRefusal"
            y: box.height + 4
            width: parent.width
            refusal: field.refusal
        }
    }
}
