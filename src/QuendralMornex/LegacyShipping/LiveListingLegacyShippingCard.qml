import QtQuick
import QuendralMornex

// A live listing's legacy "Shipping" card: item location, postal code,
// country and handling time; the domestic rate and services; international
// shipping with its coverage, exclusions and services; the returns block; and
// the package. Everything is read from and written to the section and its
// fields, which work on the edit session's working copies; the card keeps
// nothing of its own.
ListingSectionShell {
    id: card

    property LiveListingLegacyShippingSection section
    property LiveListingLegacyShippingFields fields
    property SavedDraftFieldEditorModel editorModel
    // The width of the card's rows; the field frames stack their titles below 657.5.
    property real contentWidth: 720

    readonly property string draftID: section ? section.draftID : ""
    readonly property bool offersInternational: section ? section.internationalShippingEnabled : false
    readonly property bool weightRequired: section ? section.packageWeightRequired : false

    title: "Shipping"
    subtitle: ""
    accent: AppPalette.mutedInk
    fillWidth: false

    LiveListingLegacyShippingServiceRows {
        id: serviceRows
        section: card.section
    }

    component Subheading: Text {
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 10)
        color: AppPalette.mutedInk
    }

    Column {
        objectName: "shippingStack"
        width: card.contentWidth
        spacing: 8

        SavedDraftFieldEditor {
            objectName: "itemLocationField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Item Location"
            text: card.fields ? card.fields.locationName : ""
            placeholder: "City, region, or other location"
            showClearButton: true
            showLockBadge: true
            maxLength: 200
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.fields.locationName = value
        }
        SavedDraftFieldEditor {
            objectName: "postalCodeField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Postal Code"
            text: card.fields ? card.fields.postalCode : ""
            placeholder: "ZIP or postal code"
            showClearButton: true
            showLockBadge: true
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.fields.postalCode = value
        }
        SavedDraftFieldEditor {
            objectName: "countryField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Country"
            text: card.fields ? card.fields.countryLabel : ""
            placeholder: "Country"
            allowedValuesOverride: card.fields ? card.fields.countryLabels : []
            showLockBadge: true
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.fields.countryLabel = value
        }
        SavedDraftFieldEditor {
            objectName: "handlingTimeField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Handling Time"
            text: card.fields ? card.fields.handlingTimeLabel : ""
            placeholder: "Select handling time"
            allowedValuesOverride: card.fields ? card.fields.handlingTimeLabels : []
            showLockBadge: true
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.fields.handlingTimeLabel = value
        }

        Subheading {
            objectName: "domesticSubheading"
            text: "Domestic shipping"
        }
        SavedDraftFieldEditor {
            objectName: "domesticRateTypeField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Domestic Shipping Cost Type"
            text: card.section ? card.section.domesticRateTypeLabel : ""
            placeholder: "Select rate type"
            allowedValuesOverride: card.section ? card.section.rateTypeLabels : []
            showLockBadge: true
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.section.setRateTypeText(false, value)
        }
        LegacyShippingServiceRowsList {
            objectName: "domesticServices"
            width: parent.width
            rows: serviceRows.domesticRows
            editorModel: card.editorModel
        }

        SavedDraftCheckboxField {
            objectName: "offerInternationalCheckbox"
            width: parent.width
            title: "Offer international shipping"
            isOn: card.offersInternational
            onToggled: value => card.section.internationalShippingEnabled = value
        }
        Subheading {
            objectName: "internationalSubheading"
            visible: card.offersInternational
            text: "International shipping"
        }
        SavedDraftFieldEditor {
            objectName: "internationalRateTypeField"
            visible: card.offersInternational
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "International Shipping Cost Type"
            text: card.section ? card.section.internationalRateTypeLabel : ""
            placeholder: "Select rate type"
            allowedValuesOverride: card.section ? card.section.rateTypeLabels : []
            showLockBadge: true
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.section.setRateTypeText(true, value)
        }
        AdaptiveDraftFieldLayout {
            objectName: "coverageField"
            visible: card.offersInternational
            width: parent.width
            title: "International Coverage"
            boxSize: FieldEditorRules.ExtraWide

            LegacyShippingLocationPickerField {
                title: "International Coverage"
                text: card.section ? card.section.coverageText : ""
                placeholder: "Select coverage"
                purpose: LegacyShippingLocationPicker.ShipTo
                helperText: "Broad area this listing can ship to. Service destinations must fit inside it."
                onTextEdited: value => card.section.coverageText = value
            }
        }
        AdaptiveDraftFieldLayout {
            objectName: "exclusionsField"
            visible: card.offersInternational
            width: parent.width
            title: "Do Not Ship To"
            boxSize: FieldEditorRules.ExtraWide

            LegacyShippingLocationPickerField {
                title: "Do Not Ship To"
                text: card.section ? card.section.exclusionsText : ""
                placeholder: "Select excluded locations"
                purpose: LegacyShippingLocationPicker.Exclude
                helperText: "Subtracts locations from your selected coverage."
                onTextEdited: value => card.section.exclusionsText = value
            }
        }
        LegacyShippingServiceRowsList {
            objectName: "internationalServices"
            visible: card.offersInternational
            width: parent.width
            rows: serviceRows.internationalRows
            editorModel: card.editorModel
        }

        LiveListingLegacyReturnsBlock {
            objectName: "returnsBlock"
            width: parent.width
            section: card.section
            editorModel: card.editorModel
        }

        Subheading {
            objectName: "packageWeightCaption"
            text: LegacyShippingEditorTexts.packageCaption("Package weight", card.weightRequired)
        }
        SavedDraftPackageWeightBoxes {
            objectName: "packageWeightBoxes"
            primaryLabel: card.fields ? card.fields.weightPrimaryLabel : ""
            secondaryLabel: card.fields ? card.fields.weightSecondaryLabel : ""
            primaryText: card.fields ? card.fields.weightPrimary : ""
            secondaryText: card.fields ? card.fields.weightSecondary : ""
            isRefused: card.fields ? card.fields.weightIsRefused : false
            refusal: card.fields ? card.fields.weightRefusal : ""
            onPrimaryEdited: value => card.fields.weightPrimary = value
            onSecondaryEdited: value => card.fields.weightSecondary = value
        }
        Subheading {
            objectName: "packageDimensionsCaption"
            text: LegacyShippingEditorTexts.packageCaption("Package dimensions", card.weightRequired)
        }
        SavedDraftPackageDimensionsBoxes {
            objectName: "packageDimensionBoxes"
            unitLabel: card.fields ? card.fields.dimensionLabel : ""
            lengthText: card.fields ? card.fields.dimensionLength : ""
            widthText: card.fields ? card.fields.dimensionWidth : ""
            heightText: card.fields ? card.fields.dimensionHeight : ""
            lengthRefused: card.fields ? card.fields.dimensionLengthIsRefused : false
            widthRefused: card.fields ? card.fields.dimensionWidthIsRefused : false
            heightRefused: card.fields ? card.fields.dimensionHeightIsRefused : false
            refusal: card.fields ? card.fields.dimensionsRefusal : ""
            onLengthEdited: value => card.fields.dimensionLength = value
            onWidthEdited: value => card.fields.dimensionWidth = value
            onHeightEdited: value => card.fields.dimensionHeight = value
        }
        SavedDraftCheckboxField {
            objectName: "irregularPackageCheckbox"
            width: parent.width
            title: "Irregular package"
            isOn: card.fields ? card.fields.irregularPackage : false
            onToggled: value => card.fields.irregularPackage = value
        }
    }
}
