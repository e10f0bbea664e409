import QtQuick
import QuendralMornex

// The package weight in two boxes: pounds and ounces on the US marketplace,
// kilograms and grams elsewhere. The owner's binding stores both boxes and the
// combined weight.
Row {
    id: boxes

    property string marketplaceID
    property string primaryText
    property string secondaryText

    signal primaryEdited(string text)
    signal secondaryEdited(string text)

    readonly property var labels: LegacyShippingEditorTexts.weightDesignation(marketplaceID)

    spacing: 8

    SavedDraftMeasureTextBox {
        objectName: "weightPrimaryBox"
        boxSize: FieldEditorRules.Medium
        text: boxes.primaryText
        unitLabel: boxes.labels.primary
        onTextEdited: value => boxes.primaryEdited(value)
    }
    SavedDraftMeasureTextBox {
        objectName: "weightSecondaryBox"
        boxSize: FieldEditorRules.Medium
        text: boxes.secondaryText
        unitLabel: boxes.labels.secondary
        onTextEdited: value => boxes.secondaryEdited(value)
    }
}
