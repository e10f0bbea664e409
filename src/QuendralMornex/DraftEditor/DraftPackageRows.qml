import QtQuick
import QuendralMornex

// The package block of the draft editor's Shipping card, in either mode: the
// weight heading and boxes, the dimensions heading and boxes, and the
// "Irregular package" checkbox. The headings say "(required)" when the owner
// says so (legacy Trading with calculated rates); every value is read from and
// written to the draft's working copy through the draft field bindings.
Column {
    id: packageRows

    property DraftWorkingCopies workingCopies
    property string draftID
    property string marketplaceID
    property bool required: false

    spacing: 8

    component PackageBinding: DraftFieldBinding {
        workingCopies: packageRows.workingCopies
        draftID: packageRows.draftID
        marketplaceID: packageRows.marketplaceID
    }
    component Subheading: Text {
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 10)
        color: AppPalette.mutedInk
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

    Subheading {
        objectName: "packageWeightHeading"
        text: LegacyShippingEditorTexts.packageCaption("Package weight", packageRows.required)
    }
    SavedDraftPackageWeightBoxes {
        objectName: "packageWeightBoxes"
        marketplaceID: packageRows.marketplaceID
        primaryText: String(weightPrimary.value)
        secondaryText: String(weightSecondary.value)
        onPrimaryEdited: value => weightPrimary.setValue(value)
        onSecondaryEdited: value => weightSecondary.setValue(value)
    }
    Subheading {
        objectName: "packageDimensionsHeading"
        text: LegacyShippingEditorTexts.packageCaption("Package dimensions", packageRows.required)
    }
    SavedDraftPackageDimensionsBoxes {
        objectName: "packageDimensionBoxes"
        marketplaceID: packageRows.marketplaceID
        lengthText: String(dimensionLength.value)
        widthText: String(dimensionWidth.value)
        heightText: String(dimensionHeight.value)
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
