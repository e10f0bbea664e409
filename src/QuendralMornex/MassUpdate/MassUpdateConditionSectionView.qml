import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The condition section of the mass update sheet: the condition choice with
// the fields the chosen condition brings, or, when the selection's condition
// cannot be bulk edited, a dimmed notice saying why. (Placeholder: shows the
// notice's header and the section's message; the section itself comes later.)
ColumnLayout {
    id: view

    property MassUpdateSheet sheet
    property MassUpdateConditionSection section: sheet ? sheet.conditionSection : null
    property MassUpdateDropdowns dropdowns: sheet ? sheet.dropdowns : null

    spacing: 6
    opacity: section && section.isEditable ? 1 : 0.74

    RowLayout {
        spacing: 8
        Text {
            text: AppSymbols.glyph("square")
            font: AppSymbols.font(15)
            color: AppPalette.mutedInk
        }
        Text {
            objectName: "massUpdateConditionTitle"
            text: "Condition"
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 10)
            color: AppPalette.ink
        }
    }
    Text {
        objectName: "massUpdateConditionMessage"
        Layout.leftMargin: 24
        visible: text.length > 0
        text: view.section ? view.section.validationMessage : ""
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.danger
    }
}
