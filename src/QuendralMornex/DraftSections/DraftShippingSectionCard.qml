import QtQuick
import QuendralMornex

// The draft editor's "Shipping" card. By business policies: the shipping
// policy, the package rows, "Preferences" with the postal code and country,
// the return policy and a note on where the location comes from. By legacy
// Trading terms: the legacy content, drawn over the section's legacy backend.
// Everything is read from and written to the section, which works on the
// draft's working copy; the card keeps nothing of its own.
ListingSectionShell {
    id: card

    property DraftShippingSection section
    property SavedDraftFieldEditorModel editorModel
    // The width of the card's rows; the field frames stack their titles below 657.5.
    property real contentWidth: 720
    // The legacy content, drawn in legacy mode; given `section` and `editorModel`.
    property Component legacyContent: Component { DraftLegacyShippingContent {} }
    // The package rows of the business-policy content; given `section` and `editorModel`.
    property Component packageRows: Component { DraftPackageRows {} }

    readonly property string draftID: section ? section.draftID : ""
    readonly property bool isLegacyMode: section ? section.isLegacyMode : false

    title: "Shipping"
    subtitle: ""
    accent: AppPalette.mutedInk
    fillWidth: false

    component Slot: Loader {
        width: parent ? parent.width : 0
        onLoaded: {
            if (item.section !== undefined)
                item.section = Qt.binding(() => card.section)
            if (item.editorModel !== undefined)
                item.editorModel = Qt.binding(() => card.editorModel)
        }
    }

    Column {
        objectName: "businessPolicyStack"
        visible: !card.isLegacyMode
        width: card.contentWidth
        spacing: 8

        SavedDraftFieldEditor {
            objectName: "shippingPolicyField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Shipping policy"
            text: card.section ? card.section.shippingPolicy : ""
            placeholder: card.section ? card.section.shippingPolicyPlaceholder : ""
            allowedValuesOverride: card.section ? card.section.shippingPolicyLabels : []
            forceChoiceOnly: true
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.section.shippingPolicy = value
        }
        Slot {
            objectName: "packageRowsSlot"
            active: card.packageRows !== null && !card.isLegacyMode
            sourceComponent: card.packageRows
        }
        DraftSectionSubheading {
            objectName: "preferencesSubheading"
            text: "Preferences"
        }
        SavedDraftFieldEditor {
            objectName: "postalCodeField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Postal Code"
            text: card.section ? card.section.postalCode : ""
            placeholder: "ZIP or postal code"
            showClearButton: true
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.section.postalCode = value
        }
        SavedDraftFieldEditor {
            objectName: "countryField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Country"
            text: card.section ? card.section.country : ""
            placeholder: "Country"
            allowedValuesOverride: card.section ? card.section.countryNames : []
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.section.country = value
        }
        SavedDraftFieldEditor {
            objectName: "returnPolicyField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Return policy"
            text: card.section ? card.section.returnPolicy : ""
            placeholder: card.section ? card.section.returnPolicyPlaceholder : ""
            allowedValuesOverride: card.section ? card.section.returnPolicyLabels : []
            forceChoiceOnly: true
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.section.returnPolicy = value
        }
        Text {
            objectName: "locationNote"
            width: parent.width
            wrapMode: Text.WordWrap
            text: card.section ? card.section.locationNote : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
    }

    Column {
        objectName: "legacyStack"
        visible: card.isLegacyMode
        width: card.contentWidth
        spacing: 8

        Slot {
            objectName: "legacyContentSlot"
            active: card.legacyContent !== null && card.isLegacyMode
            sourceComponent: card.legacyContent
        }
    }
}
