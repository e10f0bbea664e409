import QtQuick
import QuendralMornex

// The package weight in two boxes: pounds and ounces, or kilograms and grams.
// The owner's binding stores both boxes and the combined weight, and names
// the units the weight is in (the draft's own, else the marketplace's).
Column {
    id: boxes

    property string primaryLabel
    property string secondaryLabel
    property string primaryText
    property string secondaryText
    // The stored weight is refused: the boxes show it as it stands, outlined.
    property bool isRefused: false
    // What the upload says of it, under the boxes as under every refused box.
    property string refusal

    signal primaryEdited(string text)
    signal secondaryEdited(string text)

    spacing: 4

    Row {
        id: weightRow
        spacing: 8

        SavedDraftMeasureTextBox {
            objectName: "weightPrimaryBox"
            boxSize: FieldEditorRules.Medium
            text: boxes.primaryText
            unitLabel: boxes.primaryLabel
            isRefused: boxes.isRefused
            onTextEdited: value => boxes.primaryEdited(value)
        }
        SavedDraftMeasureTextBox {
            objectName: "weightSecondaryBox"
            boxSize: FieldEditorRules.Medium
            text: boxes.secondaryText
            unitLabel: boxes.secondaryLabel
            isRefused: boxes.isRefused
            onTextEdited: value => boxes.secondaryEdited(value)
        }
    }
    FieldRefusalNote {
        objectName: "packageWeightRefusal"
        width: weightRow.width
        refusal: boxes.isRefused ? boxes.refusal : ""
    }
}
