import QtQuick
import QuendralMornex

// One field row of the item specifics or condition section, drawn from a
// DraftFieldRowsModel row: a single-line box, or the searchable list of
// eBay's values when the row has any. What the seller types or picks goes to
// the row model, which writes the draft's working copy.
Item {
    id: fieldRow

    property DraftFieldRowsModel rows
    property SavedDraftFieldEditorModel editorModel
    property string draftID
    property int rowIndex
    property string fieldName
    property string value
    property string placeholder
    property int maxLength: 0
    property bool isLocked: false
    property bool isHighlighted: false
    property bool usesDropdown: false
    property bool allowsCustomValue: true
    property bool showsClearButton: false
    property string dropdownKey
    property var allowedValues: []
    property int boxSize: FieldEditorRules.ExtraWide
    // What the field says under its box of a value it refuses (one its list
    // refuses, one longer than eBay takes), as readiness names it at the top;
    // empty for none.
    property string refusal

    readonly property bool isExpanded: editorModel !== null && dropdownKey.length > 0
                                       && editorModel.expandedFieldKey === dropdownKey

    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    function store(text) {
        if (fieldRow.rows)
            fieldRow.rows.setValue(fieldRow.rowIndex, text)
    }

    Loader {
        id: loader
        width: fieldRow.width
        sourceComponent: fieldRow.usesDropdown ? dropdownRow : textRow
    }

    Component {
        id: textRow
        // A typed value the upload refuses (one longer than it takes) is told
        // where it is typed, under the box, as in every field.
        ListingFieldEditor {
            objectName: "draftFieldRowText"
            title: fieldRow.fieldName
            text: fieldRow.value
            placeholder: fieldRow.placeholder
            isLocked: fieldRow.isLocked
            showLockBadge: true
            showClearButton: fieldRow.showsClearButton
            maxLength: fieldRow.maxLength > 0 ? fieldRow.maxLength : undefined
            boxSize: fieldRow.boxSize
            isRecentlyUpdated: fieldRow.isHighlighted
            refusal: fieldRow.refusal
            refusalNoteName: "draftFieldRowRefusal"
            onValueEdited: value => fieldRow.store(value)
        }
    }

    Component {
        id: dropdownRow
        Column {
            spacing: 4

            AdaptiveDraftFieldLayout {
                id: dropdownFrame
                objectName: "draftFieldRowDropdown"
                width: parent.width
                title: fieldRow.fieldName
                isLocked: false
                showLockBadge: true
                boxSize: fieldRow.boxSize
                isRecentlyUpdated: fieldRow.isHighlighted

                SavedDraftDropdownFieldControl {
                    objectName: "draftFieldRowDropdownControl"
                    text: fieldRow.value
                    placeholder: fieldRow.placeholder
                    rawAllowedValues: fieldRow.allowedValues
                    allowsCustomValue: fieldRow.allowsCustomValue
                    showClearButton: fieldRow.showsClearButton
                    maxLength: fieldRow.maxLength > 0 ? fieldRow.maxLength : undefined
                    isExpanded: fieldRow.isExpanded
                    isRefused: dropdownNote.refusal.length > 0
                    onValueEdited: value => fieldRow.store(value)
                    onMarkInteraction: if (fieldRow.editorModel) fieldRow.editorModel.markInteraction()
                    onToggleExpansion: if (fieldRow.editorModel) fieldRow.editorModel.toggle(fieldRow.draftID, fieldRow.fieldName)
                    onCollapse: if (fieldRow.editorModel) fieldRow.editorModel.collapse(fieldRow.dropdownKey)
                }
            }
            // Under the box, where the seller looks at the value. A typed
            // value longer than the box's limit is refused as a plain box refuses it.
            FieldRefusalNote {
                id: dropdownNote
                objectName: "draftFieldRowRefusal"
                x: dropdownFrame.controlX
                width: dropdownFrame.controlWidth
                refusal: fieldRow.refusal.length > 0 || fieldRow.maxLength <= 0 ? fieldRow.refusal
                         : FieldEditorRules.lengthRefusal(fieldRow.value, fieldRow.maxLength)
            }
        }
    }
}
