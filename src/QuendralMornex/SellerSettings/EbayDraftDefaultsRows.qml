import QtQuick
import QtQuick.Controls
import QuendralMornex

// The rows of the profile sheet's "eBay Draft Defaults" card: the three
// business policies with the postal code and country, or, for an account not
// opted in to business policies, the legacy Trading rows (postal code,
// country, handling time, domestic and international services, coverage,
// exclusions and returns). Every value and every rule is the editor's; the
// rows only draw them and hand edits back.
Column {
    id: rows

    property DraftDefaultsEditor editor

    readonly property var fields: editor ? editor.fields : ({})
    readonly property var options: editor ? editor.options : ({})
    readonly property bool legacy: editor !== null && editor.usesLegacyTrading
    readonly property bool international: legacy && editor.internationalShippingEnabled
    readonly property bool returnsAccepted: legacy && editor.returnsAccepted

    spacing: 10

    component PickerRow: DraftDefaultsSelectionField {
        required property string fieldName
        readonly property var fieldState: rows.fields[fieldName] || ({})
        width: rows.width
        selectionLabel: fieldState.label || ""
        placeholder: fieldState.placeholder || ""
        isLocked: fieldState.isLocked || false
        lockedMessage: fieldState.lockedMessage || ""
        showsClearButton: fieldState.showsClearButton || false
        options: rows.options[fieldName] || []
        onChosen: value => rows.editor.setFieldValue(fieldName, value)
        onCleared: rows.editor.setFieldValue(fieldName, "")
    }

    component Heading: Text {
        topPadding: 6
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 12)
        color: AppPalette.ink
    }

    // --- Business policies ---
    PickerRow {
        objectName: "shippingPolicyRow"
        visible: !rows.legacy
        title: "Shipping Policy"
        fieldName: "fulfillmentPolicyID"
    }
    PickerRow {
        objectName: "paymentPolicyRow"
        visible: !rows.legacy
        title: "Payment Policy"
        fieldName: "paymentPolicyID"
    }
    PickerRow {
        objectName: "returnPolicyRow"
        visible: !rows.legacy
        title: "Return Policy"
        fieldName: "returnPolicyID"
    }

    // --- Both modes ---
    DraftDefaultsTextField {
        objectName: "postalCodeRow"
        width: rows.width
        title: "Postal Code"
        text: (rows.fields.legacyPostalCode || {}).value || ""
        placeholder: "ZIP or postal code"
        maxLength: 64
        onEdited: value => rows.editor.setFieldValue("legacyPostalCode", value)
    }
    PickerRow {
        objectName: "countryRow"
        title: "Country"
        fieldName: "legacyCountry"
    }

    // --- Legacy Trading ---
    PickerRow {
        objectName: "handlingTimeRow"
        visible: rows.legacy
        title: "Handling Time"
        fieldName: "legacyDispatchTimeMax"
    }
    Heading {
        objectName: "domesticHeading"
        visible: rows.legacy
        text: "Domestic shipping"
    }
    PickerRow {
        objectName: "costTypeRow"
        visible: rows.legacy
        title: "Domestic Shipping Cost Type"
        fieldName: "legacyShippingRateType"
    }
    DraftDefaultsServiceCardList {
        objectName: "domesticServiceCards"
        visible: rows.legacy
        width: rows.width
        rows: rows.editor ? rows.editor.domesticRows : null
        editor: rows.editor
    }
    PillButton {
        objectName: "addDomesticServiceButton"
        visible: rows.legacy
        pillStyle: AppButtonStyle.secondary
        text: "Add domestic service"
        onClicked: rows.editor.addServiceTo(false)
    }
    DraftDefaultsBooleanField {
        objectName: "internationalShippingRow"
        visible: rows.legacy
        width: rows.width
        title: "Offer international shipping"
        editor: rows.editor
        selection: rows.editor ? rows.editor.internationalShippingText : "false"
        onSelectionEdited: value => rows.editor.setInternationalShippingText(value)
    }
    Heading {
        objectName: "internationalHeading"
        visible: rows.international
        text: "International shipping"
    }
    DraftDefaultsRow {
        objectName: "coverageRow"
        visible: rows.international
        width: rows.width
        title: "International Coverage"

        LegacyShippingLocationPickerField {
            objectName: "coveragePicker"
            title: "International Coverage"
            text: rows.editor ? rows.editor.coverageText : ""
            placeholder: "Select coverage"
            purpose: LegacyShippingLocationPicker.ShipTo
            helperText: "Broad area this listing can ship to. Service destinations must fit inside it."
            onTextEdited: value => rows.editor.setCoverageText(value)
        }
    }
    DraftDefaultsRow {
        objectName: "exclusionsRow"
        visible: rows.international
        width: rows.width
        title: "Do Not Ship To"

        LegacyShippingLocationPickerField {
            objectName: "exclusionsPicker"
            title: "Do Not Ship To"
            text: rows.editor ? rows.editor.excludedLocationsText : ""
            placeholder: "Select excluded locations"
            purpose: LegacyShippingLocationPicker.Exclude
            helperText: "Subtracts locations from your selected coverage."
            onTextEdited: value => rows.editor.setExcludedLocationsText(value)
        }
    }
    DraftDefaultsServiceCardList {
        objectName: "internationalServiceCards"
        visible: rows.international
        width: rows.width
        rows: rows.editor ? rows.editor.internationalRows : null
        editor: rows.editor
    }
    PillButton {
        objectName: "addInternationalServiceButton"
        visible: rows.international
        pillStyle: AppButtonStyle.secondary
        text: "Add international service"
        onClicked: rows.editor.addServiceTo(true)
    }
    DraftDefaultsBooleanField {
        objectName: "returnsRow"
        visible: rows.legacy
        width: rows.width
        title: "Returns"
        editor: rows.editor
        selection: (rows.fields.legacyReturnsAccepted || {}).value || ""
        onSelectionEdited: value => rows.editor.setBooleanFieldText("legacyReturnsAccepted", value)
    }
    PickerRow {
        objectName: "returnWindowRow"
        visible: rows.returnsAccepted
        title: "Return Window"
        fieldName: "legacyReturnWindow"
    }
    PickerRow {
        objectName: "returnShippingPaidByRow"
        visible: rows.returnsAccepted
        title: "Return Shipping Paid By"
        fieldName: "legacyReturnShippingCostPayer"
    }
}
