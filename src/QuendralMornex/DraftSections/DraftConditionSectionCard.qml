import QtQuick
import QuendralMornex

// The listing editor's "Condition" card: the condition itself (a list of the
// category's conditions, or typed when it lists none), then either the
// condition description or the descriptor fields the condition brings (a
// graded card's grade, grader and certification number).
ListingSectionShell {
    id: card

    property DraftItemSections section
    // The width of the card's rows; the field frames stack their titles below 657.5.
    property real contentWidth: 720
    property SavedDraftFieldEditorModel editorModel
    readonly property string draftID: section ? section.draftID : ""

    title: "Condition"
    subtitle: ""
    accent: AppPalette.mutedInk
    fillWidth: false

    Column {
        objectName: "conditionStack"
        width: card.contentWidth
        spacing: 8

        Repeater {
            model: card.section ? card.section.conditionRows : null
            delegate: Item {
                id: conditionRow
                required property int index
                required property string key
                required property string title
                required property bool usesDropdown
                required property string value
                required property string placeholder
                required property int maxLength
                required property bool isLocked
                required property bool isHighlighted
                required property bool allowsCustomValue
                required property bool showsClearButton
                required property string dropdownKey
                required property var allowedValues
                required property string refusal

                width: parent.width
                implicitHeight: field.implicitHeight

                DraftFieldRow {
                    id: field
                    objectName: "conditionRow_" + conditionRow.key
                    width: parent.width
                    rows: card.section.conditionRows
                    editorModel: card.editorModel
                    draftID: card.draftID
                    rowIndex: conditionRow.index
                    fieldName: conditionRow.title
                    value: conditionRow.value
                    placeholder: conditionRow.placeholder
                    maxLength: conditionRow.maxLength
                    isLocked: conditionRow.isLocked
                    isHighlighted: conditionRow.isHighlighted
                    usesDropdown: conditionRow.usesDropdown
                    allowsCustomValue: conditionRow.allowsCustomValue
                    showsClearButton: conditionRow.showsClearButton
                    dropdownKey: conditionRow.dropdownKey
                    allowedValues: conditionRow.allowedValues
                    refusal: conditionRow.refusal
                }
            }
        }
        AdaptiveDraftFieldLayout {
            objectName: "conditionDescriptionFrame"
            visible: card.section ? card.section.showsConditionDescription : true
            width: parent.width
            title: "Condition description"
            boxSize: FieldEditorRules.ExtraWide

            LimitedDescriptionEditor {
                objectName: "conditionDescriptionEditor"
                text: card.section ? card.section.conditionDescription : ""
                placeholder: "Describe wear, damage, or other condition details..."
                maxLength: card.section ? card.section.conditionDescriptionMaxLength : 1000
                refusal: card.section ? card.section.conditionDescriptionRefusal : ""
                onValueEdited: value => card.section.conditionDescription = value
            }
        }
    }
}
