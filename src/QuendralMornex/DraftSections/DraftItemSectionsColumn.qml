import QtQuick
import QuendralMornex

// The upper half of a draft's listing editor, as the saved draft and draft
// queue details stack it: metadata (saved drafts only), title, category,
// item specifics, condition and description. Offer and shipping cards follow
// it in the hosting editor.
Column {
    id: column

    property DraftItemSections section
    property SavedDraftFieldEditorModel editorModel
    property real contentWidth: 720

    spacing: 16

    DraftMetadataSectionCard {
        objectName: "draftMetadataCard"
        visible: column.section ? column.section.showsMetadata : false
        section: column.section
        contentWidth: column.contentWidth
    }
    DraftTitleSectionCard {
        objectName: "draftTitleCard"
        section: column.section
        contentWidth: column.contentWidth
        editorModel: column.editorModel
    }
    DraftItemCategorySectionCard {
        objectName: "draftItemCategoryCard"
        section: column.section
        contentWidth: column.contentWidth
        editorModel: column.editorModel
    }
    DraftItemSpecificsSectionCard {
        objectName: "draftItemSpecificsCard"
        section: column.section
        contentWidth: column.contentWidth
        editorModel: column.editorModel
    }
    DraftConditionSectionCard {
        objectName: "draftConditionCard"
        section: column.section
        contentWidth: column.contentWidth
        editorModel: column.editorModel
    }
    DraftDescriptionSectionCard {
        objectName: "draftDescriptionCard"
        section: column.section
        contentWidth: column.contentWidth
    }
}
