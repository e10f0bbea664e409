import QtQuick
import QuendralMornex

// The listing editor's "Title" card: the item title (at most 80 characters)
// and the custom label (at most 50), each written to the draft's working copy
// as the seller types. A stored text over the limit is shown as it is and is
// written only once the seller edits it.
ListingSectionShell {
    id: card

    property DraftItemSections section
    // The width of the card's rows; the field frames stack their titles below 657.5.
    property real contentWidth: 720
    property SavedDraftFieldEditorModel editorModel
    readonly property string draftID: section ? section.draftID : ""

    title: "Title"
    subtitle: ""
    accent: AppPalette.mutedInk
    fillWidth: false

    Column {
        objectName: "titleSectionStack"
        width: card.contentWidth
        spacing: 8

        SavedDraftFieldEditor {
            objectName: "itemTitleField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Item title"
            text: card.section ? card.section.title : ""
            placeholder: "Create an eBay listing title"
            maxLength: card.section ? card.section.titleMaxLength : 80
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.section.title = value
        }
        SavedDraftFieldEditor {
            objectName: "customLabelField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Custom label (SKU)"
            text: card.section ? card.section.sku : ""
            placeholder: "Optional internal SKU"
            maxLength: card.section ? card.section.skuMaxLength : 50
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.section.sku = value
        }
    }
}
