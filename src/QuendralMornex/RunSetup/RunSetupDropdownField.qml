import QtQuick
import QtQuick.Layouts
import QuendralMornex

// A category field of the run setup form that takes one of the category's
// cached taxonomy values. A stored text outside the values still shows and
// can be cleared; the dropdown offers only the listed values. The owner
// stores what textEdited reports (a choice, or "" from "Clear").
AdaptiveDraftFieldLayout {
    id: field

    property RunSetupFieldControls controls
    property string text
    property string placeholder
    property var allowedValues: []

    readonly property string fieldKey: controls ? controls.taxonomyFieldKey(title) : ""
    readonly property bool isExpanded: controls !== null && fieldKey.length > 0
                                       && controls.expandedDropdownKey === fieldKey
    readonly property var settings: controls ? controls.taxonomySettings : ({})

    signal textEdited(string value)

    boxSize: FieldEditorRules.ExtraWide

    RowLayout {
        implicitWidth: 240
        spacing: 8

        SearchableDropdownControl {
            id: dropdown
            objectName: "taxonomyDropdown"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            selectionLabel: field.controls ? field.controls.taxonomySelectionLabel(field.text) : ""
            selectedValue: field.text
            placeholder: field.placeholder
            options: field.controls ? field.controls.taxonomyOptions(field.allowedValues) : []
            isExpanded: field.isExpanded
            emptyOptionsMessage: field.settings.emptyOptionsMessage || ""
            emptyMatchesMessage: field.settings.emptyMatchesMessage || ""
            countLabel: field.settings.countLabel || ""
            expandedHelpText: field.settings.expandedHelpText || ""
            collapsedHelpText: field.settings.collapsedHelpText || ""
            horizontalPadding: field.settings.horizontalPadding || 12.5
            verticalPadding: field.settings.verticalPadding || 8.75
            iconDimension: field.settings.iconDimension || 20
            onToggleExpansion: if (field.controls) field.controls.toggleDropdown(field.fieldKey)
            onCollapse: if (field.controls) field.controls.collapseDropdown(field.fieldKey)
            onSelect: value => field.textEdited(value)
        }
        ClearFieldButton {
            objectName: "taxonomyClearButton"
            // Centred on the field, and kept there while the list opens below it.
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Math.max(0, (dropdown.fieldHeight - implicitHeight) / 2)
            visible: field.controls !== null && field.controls.taxonomyShowsClearButton(field.text)
            onClicked: {
                field.textEdited("")
                if (field.controls)
                    field.controls.collapseDropdown(field.fieldKey)
            }
        }
    }
}
