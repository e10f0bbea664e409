import QtQuick
import QuendralMornex

// The listing editor's "Item Specifics" card: the category's fields in the
// Required, Recommended and Optional groups (a group without fields shows
// nothing), or a line saying none were suggested, then the seller's own
// custom item specifics with the button that adds one.
ListingSectionShell {
    id: card

    property DraftItemSections section
    // The width of the card's rows; the field frames stack their titles below 657.5.
    property real contentWidth: 720
    property SavedDraftFieldEditorModel editorModel
    // The editor's scroll area: a row is made only while it lies near what it shows.
    property Flickable viewport: null
    readonly property string draftID: section ? section.draftID : ""

    title: "Item Specifics"
    subtitle: ""
    accent: AppPalette.mutedInk
    fillWidth: false

    Column {
        objectName: "itemSpecificsStack"
        width: card.contentWidth
        spacing: 10

        Column {
            objectName: "suggestedSpecifics"
            visible: card.section ? card.section.hasSuggestedFields : false
            width: parent.width
            spacing: 8

            Repeater {
                model: card.section ? card.section.specificRows : null
                delegate: Column {
                    id: groupRow
                    required property int index
                    required property string title
                    required property string groupTitle
                    required property color groupAccent
                    required property bool startsGroup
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
                    spacing: 8
                    topPadding: startsGroup && index > 0 ? 2 : 0

                    DraftSectionSubheading {
                        objectName: "specificsGroupTitle" + groupRow.groupTitle
                        visible: groupRow.startsGroup
                        text: groupRow.groupTitle
                        accent: groupRow.groupAccent
                    }
                    OnScreenLoader {
                        width: parent.width
                        viewport: card.viewport
                        estimatedHeight: 38
                        sourceComponent: DraftFieldRow {
                            objectName: "specificRow_" + groupRow.title
                            rows: card.section.specificRows
                            editorModel: card.editorModel
                            draftID: card.draftID
                            rowIndex: groupRow.index
                            fieldName: groupRow.title
                            value: groupRow.value
                            placeholder: groupRow.placeholder
                            maxLength: groupRow.maxLength
                            isLocked: groupRow.isLocked
                            isHighlighted: groupRow.isHighlighted
                            usesDropdown: groupRow.usesDropdown
                            allowsCustomValue: groupRow.allowsCustomValue
                            showsClearButton: groupRow.showsClearButton
                            dropdownKey: groupRow.dropdownKey
                            allowedValues: groupRow.allowedValues
                            refusal: groupRow.refusal
                        }
                    }
                }
            }
        }
        Text {
            objectName: "noSuggestedSpecificsMessage"
            visible: card.section ? !card.section.hasSuggestedFields : true
            text: "No item specifics were suggested for this category."
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
        Column {
            objectName: "customSpecifics"
            width: parent.width
            spacing: 8

            DraftSectionSubheading {
                text: "Custom"
                accent: AppPalette.accent
            }
            DraftSymbolPillButton {
                objectName: "addCustomItemSpecificButton"
                systemImage: "plus"
                text: "Add Custom Item Specific"
                pillStyle: AppButtonStyle.ghost
                onClicked: card.section.addCustomItemSpecific()
            }
            Text {
                objectName: "noCustomSpecificsMessage"
                visible: card.section ? card.section.customRows.count === 0 : true
                text: "No custom item specifics added."
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 10)
                color: AppPalette.mutedInk
            }
            Repeater {
                model: card.section ? card.section.customRows : null
                delegate: OnScreenLoader {
                    id: customItem
                    required property int index
                    required property string title
                    required property string value
                    required property string placeholder
                    required property int maxLength
                    required property bool isHighlighted
                    required property bool showsClearButton
                    required property string refusal

                    width: parent.width
                    viewport: card.viewport
                    estimatedHeight: 38
                    sourceComponent: DraftCustomItemSpecificRow {
                        objectName: "customRow_" + customItem.title
                        section: card.section
                        rowIndex: customItem.index
                        title: customItem.title
                        value: customItem.value
                        placeholder: customItem.placeholder
                        maxLength: customItem.maxLength
                        showsClearButton: customItem.showsClearButton
                        refusal: customItem.refusal
                        isRecentlyUpdated: customItem.isHighlighted
                    }
                }
            }
        }
    }
}
