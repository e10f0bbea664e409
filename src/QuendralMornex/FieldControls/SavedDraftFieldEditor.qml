import QtQuick
import QuendralMornex

// One named field of a draft whose value may come from a list of choices: a
// plain single-line field or the searchable dropdown, as the field's aspect
// and the caller's flags decide. The window's one open dropdown is kept by
// `editorModel`. The owner stores what valueEdited reports.
Item {
    id: editor

    property SavedDraftFieldEditorModel editorModel
    property string draftID
    property string fieldName
    property string text
    property string placeholder
    // A map of the aspect (fieldName, aspectMode, allowedValues, maxLength,
    // itemToAspectCardinality); undefined when unknown.
    property var metadata: undefined
    property var allowedValuesOverride: []
    property bool forceChoiceOnly: false
    property bool showDropdownWhenNoAllowedValues: false
    property bool isLocked: false
    property bool showClearButton: false
    property bool showLockBadge: false
    property var maxLength: undefined
    property int boxSize: FieldEditorRules.Fill
    property bool isRecentlyUpdated: false

    readonly property var setup: FieldEditorRules.savedDraftFieldSetup({
        "fieldName": fieldName,
        "metadata": metadata,
        "allowedValuesOverride": allowedValuesOverride,
        "forceChoiceOnly": forceChoiceOnly,
        "showDropdownWhenNoAllowedValues": showDropdownWhenNoAllowedValues,
        "isLocked": isLocked,
        "maxLength": maxLength
    })
    readonly property string dropdownKey: editorModel ? editorModel.dropdownKey(draftID, fieldName) : ""
    readonly property bool isExpanded: dropdownKey.length > 0 && editorModel !== null
                                       && editorModel.expandedFieldKey === dropdownKey

    signal valueEdited(string value)

    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        width: editor.width
        sourceComponent: editor.setup.usesDropdown ? dropdownField : plainField
    }

    Component {
        id: plainField
        ListingFieldEditor {
            id: plainEditor
            objectName: "savedDraftPlainField"
            title: editor.fieldName
            text: editor.text
            placeholder: editor.placeholder
            isLocked: editor.isLocked
            showClearButton: editor.showClearButton
            showLockBadge: editor.showLockBadge
            maxLength: editor.setup.maxLength < 0 ? undefined : editor.setup.maxLength
            boxSize: editor.boxSize
            isRecentlyUpdated: editor.isRecentlyUpdated
            // Each edit goes on as this editor's own, without a script hop.
            Component.onCompleted: FieldEditorRules.forwardValueEdits(plainEditor, editor)
        }
    }

    Component {
        id: dropdownField
        AdaptiveDraftFieldLayout {
            objectName: "savedDraftDropdownField"
            title: editor.fieldName
            isLocked: false
            boxSize: editor.boxSize
            isRecentlyUpdated: editor.isRecentlyUpdated

            SavedDraftDropdownFieldControl {
                id: dropdownControl
                objectName: "savedDraftDropdown"
                text: editor.text
                placeholder: editor.placeholder
                rawAllowedValues: editor.setup.offeredValues
                allowsCustomValue: editor.setup.allowsCustomValue
                showClearButton: editor.showClearButton
                maxLength: editor.setup.maxLength < 0 ? undefined : editor.setup.maxLength
                isExpanded: editor.isExpanded
                horizontalPadding: 12.5
                verticalPadding: 8.75
                iconDimension: 20
                Component.onCompleted: FieldEditorRules.forwardValueEdits(dropdownControl, editor)
                onMarkInteraction: if (editor.editorModel) editor.editorModel.markInteraction()
                onToggleExpansion: if (editor.editorModel) editor.editorModel.toggle(editor.draftID, editor.fieldName)
                onCollapse: if (editor.editorModel) editor.editorModel.collapse(editor.dropdownKey)
            }
        }
    }
}
