import QtQuick
import QuendralMornex

// What a field says under its box of a value it holds that is refused (one
// longer than eBay takes, one its list refuses), as readiness names it at the
// top: the one note of every field, in the refused colour. Shown only while
// there is a refusal; as wide as the box above it.
Text {
    property string refusal

    objectName: "fieldRefusalNote"
    visible: refusal.length > 0
    text: refusal
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: AppFonts.font(AppFonts.medium, 10)
    color: FieldEditorRules.refusedColor
}
