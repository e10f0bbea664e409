import QtQuick
import QtQuick.Controls
import QuendralMornex

// The live listing editor's "Item Category" card: the listing's eBay category
// path, which this editor cannot change (no "Change" here), and the store
// category picked from the synced leaf categories; clearing it removes the
// choice.
ListingSectionShell {
    id: card

    property ActiveListingCategorySection section
    property real contentWidth: 682.5
    property SavedDraftFieldEditorModel editorModel
    readonly property var storeCategoryLabels: section ? section.storeCategoryLabels : []

    title: "Item Category"
    subtitle: ""
    accent: AppPalette.mutedInk
    fillWidth: false

    Column {
        objectName: "activeListingCategoryStack"
        width: card.contentWidth
        spacing: 8

        AdaptiveDraftFieldLayout {
            objectName: "activeListingEbayCategoryFrame"
            width: parent.width
            title: "eBay Category"
            boxSize: FieldEditorRules.ExtraWide

            TextField {
                objectName: "activeListingCategoryPath"
                implicitHeight: Math.max(37.5, contentHeight + topPadding + bottomPadding)
                text: card.section ? card.section.categoryPath : ""
                placeholderText: "Category path"
                placeholderTextColor: AppPalette.mutedInk
                enabled: false
                readOnly: true
                font: AppFonts.font(AppFonts.regular, 11)
                color: AppPalette.mutedInk
                leftPadding: 12.5
                rightPadding: 12.5
                topPadding: 8.75
                bottomPadding: 8.75
                background: Rectangle {
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.74)
                    border.width: 1
                    border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.2)
                }
            }
        }
        SavedDraftFieldEditor {
            objectName: "activeListingStoreCategoryField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.section ? card.section.draftID : ""
            fieldName: "Store Category"
            text: card.section ? card.section.storeCategory : ""
            placeholder: card.section ? card.section.storeCategoryPlaceholder : ""
            allowedValuesOverride: card.storeCategoryLabels
            forceChoiceOnly: true
            showDropdownWhenNoAllowedValues: card.storeCategoryLabels.length === 0
            showClearButton: true
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.section.storeCategory = value
        }
    }
}
