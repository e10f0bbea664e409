import QtQuick
import QuendralMornex

// The body of the run setup sheet's "Draft Defaults" section, in the mode the
// sheet's inputs give: the three business policies, then the postal code and
// country; or, for the legacy Trading mode, the postal code, country and
// handling time, the domestic and international shipping and the returns;
// in both modes the store category last. Every field shows what
// contentView.runSetupDraftDefaultsFields says of it and writes through it;
// the option lists are the inputs'; the shipping services are the run
// setup's legacy shipping cards. The body keeps nothing of its own.
Column {
    id: body

    property ContentView contentView
    property var inputs

    readonly property RunSetupDraftDefaultsFields backend: contentView ? contentView.runSetupDraftDefaultsFields : null
    readonly property RunSetupFieldControls controls: contentView ? contentView.runSetupFieldControls : null
    readonly property RunSetupLegacyShipping shipping: contentView ? contentView.runSetupLegacyShipping : null
    readonly property var fieldStates: backend ? backend.fields : ({})
    readonly property string mode: inputs && inputs.draftDefaultsMode ? inputs.draftDefaultsMode : ""
    readonly property var shown: backend ? backend.shownBlocks(mode) : ({})
    readonly property bool international: shown.internationalShipping === true && backend.internationalShippingEnabled
    readonly property bool returnsAccepted: shown.returns === true && backend.returnsAccepted

    spacing: 8

    function inputList(name) {
        return inputs && inputs[name] ? inputs[name] : []
    }

    component SelectionBlock: RunSetupSelectionField {
        required property string fieldName
        readonly property var fieldState: body.fieldStates[fieldName] || ({})
        width: body.width
        controls: body.controls
        title: fieldState.title || ""
        selectionLabel: fieldState.selectionLabel || ""
        selectedValue: fieldState.selectedValue || ""
        placeholder: fieldState.placeholder || ""
        isLocked: fieldState.isLocked || false
        lockedMessage: fieldState.lockedMessage || ""
        canClear: fieldState.canClear || false
        onSelected: value => body.backend.write(fieldName, value)
        onCleared: body.backend.write(fieldName, "")
    }

    component Heading: Text {
        topPadding: 2
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 11)
        color: AppPalette.ink
    }

    component LocationListEditor: AdaptiveDraftFieldLayout {
        id: editor
        property string text
        property string placeholder
        property int purpose: LegacyShippingLocationPicker.ShipTo
        property string helperText
        signal textEdited(string value)
        width: body.width
        boxSize: FieldEditorRules.ExtraWide

        LegacyShippingLocationPickerField {
            title: editor.title
            text: editor.text
            placeholder: editor.placeholder
            purpose: editor.purpose
            helperText: editor.helperText
            onTextEdited: value => editor.textEdited(value)
        }
    }

    // --- Business policies ---
    SelectionBlock {
        objectName: "shippingPolicyField"
        visible: body.shown.shippingPolicy === true
        fieldName: "shippingPolicy"
        options: body.inputList("fulfillmentPolicyOptions")
    }
    SelectionBlock {
        objectName: "paymentPolicyField"
        visible: body.shown.paymentPolicy === true
        fieldName: "paymentPolicy"
        options: body.inputList("paymentPolicyOptions")
    }
    SelectionBlock {
        objectName: "returnPolicyField"
        visible: body.shown.returnPolicy === true
        fieldName: "returnPolicy"
        options: body.inputList("returnPolicyOptions")
    }

    // --- Item location (both modes) ---
    RunSetupDraftDefaultPostalCodeField {
        readonly property var fieldState: body.fieldStates.postalCode || ({})
        objectName: "postalCodeField"
        visible: body.shown.postalCode === true
        width: body.width
        backend: body.backend
        title: fieldState.title || ""
        text: fieldState.text || ""
        placeholder: fieldState.placeholder || ""
        maxLength: fieldState.maxLength || 0
        onValueEdited: value => body.backend.write("postalCode", value)
    }
    SelectionBlock {
        objectName: "countryField"
        visible: body.shown.country === true
        fieldName: "country"
        options: body.inputList("countryOptions")
    }

    // --- Legacy Trading ---
    SelectionBlock {
        objectName: "handlingTimeField"
        visible: body.shown.handlingTime === true
        fieldName: "handlingTime"
        options: body.inputList("handlingTimeOptions")
    }
    Heading {
        objectName: "domesticShippingHeading"
        visible: body.shown.domesticShipping === true
        text: "Domestic shipping"
    }
    SelectionBlock {
        objectName: "shippingRateTypeField"
        visible: body.shown.domesticShipping === true
        fieldName: "shippingRateType"
        options: body.backend ? body.backend.shippingRateTypeOptions : []
    }
    RunSetupLegacyShippingServiceRowsList {
        objectName: "domesticServiceRows"
        visible: body.shown.domesticShipping === true
        rows: body.shipping ? body.shipping.domesticRows : null
        controls: body.controls
    }
    PillButton {
        objectName: "addDomesticServiceButton"
        visible: body.shown.domesticShipping === true
        pillStyle: AppButtonStyle.secondary
        text: "Add domestic service"
        onClicked: body.shipping.domesticRows.addService()
    }
    RunSetupBooleanField {
        objectName: "internationalShippingField"
        visible: body.shown.internationalShipping === true
        width: body.width
        controls: body.controls
        title: "Offer international shipping"
        selection: body.backend ? body.backend.internationalShippingText : "false"
        onSelectionEdited: value => body.backend.setInternationalShippingText(value)
    }
    Heading {
        objectName: "internationalShippingHeading"
        visible: body.international
        text: "International shipping"
    }
    LocationListEditor {
        objectName: "internationalCoverageField"
        visible: body.international
        title: "International Coverage"
        text: body.shipping ? body.shipping.coverageText : ""
        placeholder: "Select coverage"
        purpose: LegacyShippingLocationPicker.ShipTo
        helperText: "Broad area this listing can ship to. Service destinations must fit inside it."
        onTextEdited: value => body.shipping.setCoverageText(value)
    }
    LocationListEditor {
        objectName: "doNotShipToField"
        visible: body.international
        title: "Do Not Ship To"
        text: body.shipping ? body.shipping.excludedLocationsText : ""
        placeholder: "Select excluded locations"
        purpose: LegacyShippingLocationPicker.Exclude
        helperText: "Subtracts locations from your selected coverage."
        onTextEdited: value => body.shipping.setExcludedLocationsText(value)
    }
    RunSetupLegacyShippingServiceRowsList {
        objectName: "internationalServiceRows"
        visible: body.international
        rows: body.shipping ? body.shipping.internationalRows : null
        controls: body.controls
    }
    PillButton {
        objectName: "addInternationalServiceButton"
        visible: body.international
        pillStyle: AppButtonStyle.secondary
        text: "Add international service"
        onClicked: body.shipping.internationalRows.addService()
    }
    RunSetupBooleanField {
        readonly property var fieldState: body.fieldStates.returns || ({})
        objectName: "returnsField"
        visible: body.shown.returns === true
        width: body.width
        controls: body.controls
        title: fieldState.title || ""
        selection: fieldState.selection || ""
        onSelectionEdited: value => body.backend.write("returns", value)
    }
    SelectionBlock {
        objectName: "returnWindowField"
        visible: body.returnsAccepted
        fieldName: "returnWindow"
        options: body.inputList("returnWindowOptions")
    }
    SelectionBlock {
        objectName: "returnShippingPaidByField"
        visible: body.returnsAccepted
        fieldName: "returnShippingPaidBy"
        options: body.inputList("returnsPaidByOptions")
    }

    // --- Both modes, last ---
    SelectionBlock {
        objectName: "storeCategoryField"
        visible: body.shown.storeCategory === true
        fieldName: "storeCategory"
        options: body.inputList("storeCategoryOptions")
    }
}
