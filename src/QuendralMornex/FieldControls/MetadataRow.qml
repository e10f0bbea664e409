import QtQuick
import QuendralMornex

// A read-only label and value row of the draft metadata sections; the value
// wraps under itself beside a fixed title column. The two texts are placed by
// hand rather than by a row layout: a layout reads each text's width on one
// line and then sets its width, laying the value out three times where once
// does, in every row of a card.
Item {
    id: row

    property string title
    property string value
    property real spacing: 8
    /// Whether the row is as wide as its title column and its value on one
    /// line, for a parent that sizes it by what it holds (a layout, a card as
    /// wide as its content). Measuring that lays the value out once more; a
    /// row whose parent gives it its width leaves it out.
    property bool fitsValue: true

    implicitWidth: fitsValue ? valueText.x + Math.ceil(valueText.implicitWidth) : 0
    implicitHeight: Math.max(titleText.height, valueText.height)

    Text {
        id: titleText
        objectName: "metadataTitle"
        width: 177.5
        text: row.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.demiBold, 10)
        color: AppPalette.mutedInk
    }
    Text {
        id: valueText
        objectName: "metadataValue"
        x: Math.round(titleText.width + row.spacing)
        width: Math.max(0, row.width - x)
        // Laid out once the row has its width, never at none first (a pane
        // made before its split view has placed it).
        text: row.fitsValue || row.width > 0 ? FieldEditorRules.metadataValue(row.value) : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 11)
        color: AppPalette.ink
    }
}
