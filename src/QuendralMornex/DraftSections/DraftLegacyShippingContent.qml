import QtQuick
import QuendralMornex

// The draft editor's Shipping card in legacy Trading mode, top to bottom:
// item location, postal code, country and handling time; the domestic rate
// and services; "Offer international shipping" and, while the draft has an
// international service, its rate, coverage, exclusions and services; the
// returns checkbox and, while returns are accepted, the window and payer; the
// package block. Everything is read from and written to the mode's draft.
Column {
    id: content

    property DraftShippingSection section
    property SavedDraftFieldEditorModel editorModel

    readonly property DraftLegacyShippingMode mode: section ? section.legacyMode : null

    readonly property string draftID: mode ? mode.draftID : ""

    spacing: 8

    component FieldRow: DraftLegacyFieldRow {
        width: content.width
        mode: content.mode
        editorModel: content.editorModel
    }
    component RateTypeRow: SavedDraftFieldEditor {
        property DraftFieldBinding binding
        width: content.width
        editorModel: content.editorModel
        draftID: content.draftID
        text: binding ? String(binding.value) : ""
        placeholder: "Select rate type"
        allowedValuesOverride: content.mode ? content.mode.rateTypeLabels : []
        showLockBadge: true
        boxSize: FieldEditorRules.ExtraWide
        onValueEdited: value => binding.setValue(value)
    }
    component LocationList: AdaptiveDraftFieldLayout {
        id: locationList
        property DraftFieldBinding binding
        property string placeholder
        property int purpose: LegacyShippingLocationPicker.ShipTo
        property string helperText
        width: content.width
        boxSize: FieldEditorRules.ExtraWide

        LegacyShippingLocationPickerField {
            objectName: locationList.objectName + "Picker"
            title: locationList.title
            text: locationList.binding ? String(locationList.binding.value) : ""
            placeholder: locationList.placeholder
            purpose: locationList.purpose
            helperText: locationList.helperText
            onTextEdited: value => locationList.binding.setValue(value)
        }
    }

    FieldRow {
        objectName: "itemLocationField"
        fieldRow: DraftLegacyShippingMode.ItemLocation
    }
    FieldRow {
        objectName: "postalCodeField"
        fieldRow: DraftLegacyShippingMode.PostalCode
    }
    FieldRow {
        objectName: "countryField"
        fieldRow: DraftLegacyShippingMode.Country
    }
    FieldRow {
        objectName: "handlingTimeField"
        fieldRow: DraftLegacyShippingMode.HandlingTime
    }

    DraftSectionSubheading {
        objectName: "domesticSubheading"
        text: "Domestic shipping"
    }
    RateTypeRow {
        objectName: "domesticRateTypeField"
        fieldName: "Domestic Shipping Cost Type"
        binding: content.mode ? content.mode.domesticRateType : null
    }
    LegacyShippingServiceRowsList {
        objectName: "domesticServices"
        width: content.width
        rows: content.mode ? content.mode.domesticRows : null
        editorModel: content.editorModel
    }

    SavedDraftCheckboxField {
        objectName: "offerInternationalCheckbox"
        width: content.width
        title: "Offer international shipping"
        isOn: content.mode ? content.mode.internationalShipping.value === true : false
        onToggled: value => content.mode.internationalShipping.setValue(value)
    }
    Column {
        objectName: "internationalBlock"
        visible: content.mode ? content.mode.showsInternationalBlock : false
        width: content.width
        spacing: 8

        DraftSectionSubheading {
            objectName: "internationalSubheading"
            text: "International shipping"
        }
        RateTypeRow {
            objectName: "internationalRateTypeField"
            fieldName: "International Shipping Cost Type"
            binding: content.mode ? content.mode.internationalRateType : null
        }
        LocationList {
            objectName: "coverageField"
            title: "International Coverage"
            binding: content.mode ? content.mode.coverage : null
            placeholder: "Select coverage"
            purpose: LegacyShippingLocationPicker.ShipTo
            helperText: "Broad area this listing can ship to. Service destinations must fit inside it."
        }
        LocationList {
            objectName: "exclusionsField"
            title: "Do Not Ship To"
            binding: content.mode ? content.mode.exclusions : null
            placeholder: "Select excluded locations"
            purpose: LegacyShippingLocationPicker.Exclude
            helperText: "Subtracts locations from your selected coverage."
        }
        LegacyShippingServiceRowsList {
            objectName: "internationalServices"
            width: content.width
            rows: content.mode ? content.mode.internationalRows : null
            editorModel: content.editorModel
        }
    }

    SavedDraftCheckboxField {
        objectName: "returnsCheckbox"
        width: content.width
        title: "Returns"
        isOn: content.mode ? content.mode.returnsAccepted : false
        onToggled: value => content.mode.returnsAccepted = value
    }
    FieldRow {
        objectName: "returnWindowField"
        visible: content.mode ? content.mode.showsReturnTerms : false
        fieldRow: DraftLegacyShippingMode.ReturnWindow
    }
    FieldRow {
        objectName: "returnShippingPaidByField"
        visible: content.mode ? content.mode.showsReturnTerms : false
        fieldRow: DraftLegacyShippingMode.ReturnShippingPaidBy
    }

    DraftPackageRows {
        objectName: "packageRows"
        width: content.width
        section: content.section
    }
}
