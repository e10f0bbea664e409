import QtQuick
import QtQuick.Controls
import QuendralMornex

// A text input of the profile sheet in its box: plain or secure (the
// characters hidden), in the sheet's body font. It hands every edit to its
// owner through `edited`; the owner's value comes back through `text`.
ProfileStyledField {
    id: field

    property string text
    property string placeholderText
    property bool secure: false
    property bool readOnly: false
    readonly property alias input: input

    signal edited(string text)

    TextField {
        id: input
        objectName: field.objectName + "Input"
        text: field.text
        placeholderText: field.placeholderText
        echoMode: field.secure ? TextInput.Password : TextInput.Normal
        readOnly: field.readOnly
        font: AppFonts.font(AppFonts.medium, 13)
        color: AppPalette.ink
        placeholderTextColor: AppPalette.mutedInk
        selectionColor: AppPalette.accent
        padding: 0
        background: null
        onTextEdited: field.edited(text)
    }
}
