import QtQuick
import QuendralMornex

// The package block of the draft editor's Shipping card, in either mode: the
// weight heading and boxes, the dimensions heading and boxes, and the
// "Irregular package" checkbox. The headings say "(required)" only in legacy
// Trading mode with calculated rates; every value is read from and written to
// the open draft's working copy through the draft field bindings.
Column {
    id: packageRows

    property DraftShippingSection section

    readonly property DraftLegacyShippingMode legacyMode: section ? section.legacyMode : null
    readonly property DraftWorkingCopies workingCopies: legacyMode ? legacyMode.workingCopies : null
    readonly property string draftID: section ? section.draftID : ""
    readonly property string marketplaceID: section ? section.marketplaceID : ""
    readonly property bool required: legacyMode ? legacyMode.packageRowsRequired : false

    spacing: 8

    component PackageBinding: DraftFieldBinding {
        workingCopies: packageRows.workingCopies
        draftID: packageRows.draftID
        marketplaceID: packageRows.marketplaceID
    }

    PackageBinding {
        id: weightPrimary
        kind: DraftFieldBinding.PackageWeightPrimary
    }
    PackageBinding {
        id: weightSecondary
        kind: DraftFieldBinding.PackageWeightSecondary
    }
    PackageBinding {
        id: dimensionLength
        kind: DraftFieldBinding.PackageDimension
        fieldKey: DraftPackageFieldKeys.dimensionLength
    }
    PackageBinding {
        id: dimensionWidth
        kind: DraftFieldBinding.PackageDimension
        fieldKey: DraftPackageFieldKeys.dimensionWidth
    }
    PackageBinding {
        id: dimensionHeight
        kind: DraftFieldBinding.PackageDimension
        fieldKey: DraftPackageFieldKeys.dimensionHeight
    }
    PackageBinding {
        id: irregular
        kind: DraftFieldBinding.YesNoField
        fieldKey: DraftPackageFieldKeys.irregularPackage
        defaultValue: "false"
    }

    DraftSectionSubheading {
        objectName: "packageWeightHeading"
        text: LegacyShippingEditorTexts.packageCaption("Package weight", packageRows.required)
    }
    SavedDraftPackageWeightBoxes {
        objectName: "packageWeightBoxes"
        primaryLabel: weightPrimary.unitLabel
        secondaryLabel: weightSecondary.unitLabel
        primaryText: String(weightPrimary.value)
        secondaryText: String(weightSecondary.value)
        isRefused: weightPrimary.isRefused
        refusal: weightPrimary.refusal
        onPrimaryEdited: value => weightPrimary.setValue(value)
        onSecondaryEdited: value => weightSecondary.setValue(value)
    }
    DraftSectionSubheading {
        objectName: "packageDimensionsHeading"
        text: LegacyShippingEditorTexts.packageCaption("Package dimensions", packageRows.required)
    }
    SavedDraftPackageDimensionsBoxes {
        objectName: "packageDimensionBoxes"
        unitLabel: dimensionLength.unitLabel
        lengthText: String(dimensionLength.value)
        widthText: String(dimensionWidth.value)
        heightText: String(dimensionHeight.value)
        lengthRefused: dimensionLength.isRefused
        widthRefused: dimensionWidth.isRefused
        heightRefused: dimensionHeight.isRefused
        refusal: dimensionLength.refusal
        onLengthEdited: value => dimensionLength.setValue(value)
        onWidthEdited: value => dimensionWidth.setValue(value)
        onHeightEdited: value => dimensionHeight.setValue(value)
    }
    SavedDraftCheckboxField {
        objectName: "irregularPackageCheckbox"
        width: packageRows.width
        title: "Irregular package"
        isOn: irregular.value === true
        onToggled: value => irregular.setValue(value)
    }
}
