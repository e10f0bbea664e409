import QtQuick
import QuendralMornex

// One titled row of the legacy Shipping card over a reserved field of the
// draft (item location, postal code, country, handling time, the two return
// pickers): its title, placeholder, choices and limits come from the mode's
// rules, and what the seller types or picks goes back through the mode.
SavedDraftFieldEditor {
    id: fieldRowEditor

    property DraftLegacyShippingMode mode
    property int fieldRow: DraftLegacyShippingMode.ItemLocation

    readonly property var rowArguments: mode ? mode.rowArguments(fieldRow) : ({})

    draftID: mode ? mode.draftID : ""
    fieldName: rowArguments.fieldName || ""
    text: mode ? mode.rowText(fieldRow, mode.revision) : ""
    placeholder: rowArguments.placeholder || ""
    allowedValuesOverride: rowArguments.labels || []
    showClearButton: rowArguments.showClearButton || false
    showLockBadge: fieldRow !== DraftLegacyShippingMode.ReturnWindow
                   && fieldRow !== DraftLegacyShippingMode.ReturnShippingPaidBy
    maxLength: rowArguments.maxLength > 0 ? rowArguments.maxLength : undefined
    boxSize: FieldEditorRules.ExtraWide
    onValueEdited: value => {
        if (mode)
            mode.setRowText(fieldRow, value)
    }
}
