import QtQuick
import QtQuick.Layouts
import QuendralMornex

// A run setup field whose value is picked from the owner's options through
// the searchable dropdown (the AI provider, synced account data, a shipping
// service). The dropdown is open while its key is the form's open one; a
// locked field shows its choice, or its locked message, read only. The field
// writes nothing itself: a choice goes to selected(), "Clear" to cleared().
AdaptiveDraftFieldLayout {
    id: field

    property RunSetupFieldControls controls
    // "" gives "selection|" and the title's key.
    property string dropdownKey
    property string selectionLabel
    property string selectedValue
    property string placeholder
    property string lockedMessage
    property var options: []
    // Whether the owner handles cleared(); without it no "Clear" shows.
    property bool canClear: false

    readonly property string fieldKey: controls ? controls.selectionFieldKey(title, dropdownKey) : ""
    readonly property bool isExpanded: controls !== null && fieldKey.length > 0
                                       && controls.expandedDropdownKey === fieldKey
    readonly property bool showsClearButton: controls ? controls.showsClearButton(canClear, selectionLabel) : false
    readonly property var lockedBox: controls ? controls.lockedFieldBox(selectionLabel, lockedMessage)
                                              : ({ "text": selectionLabel, "isMuted": false })
    readonly property var settings: controls ? controls.selectionSettings : ({})

    signal selected(string value)
    signal cleared()

    boxSize: FieldEditorRules.ExtraWide

    Item {
        implicitWidth: 240
        implicitHeight: field.isLocked ? lockedView.implicitHeight : editable.implicitHeight

        RunSetupReadOnlyBox {
            id: lockedView
            objectName: "selectionLockedBox"
            visible: field.isLocked
            width: parent.width
            text: field.lockedBox.text
            isMuted: field.lockedBox.isMuted
            showsClearButton: field.showsClearButton
            onClearRequested: field.cleared()
        }

        RowLayout {
            id: editable
            visible: !field.isLocked
            width: parent.width
            spacing: 8

            SearchableDropdownControl {
                id: dropdown
                objectName: "selectionDropdown"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                // A new key (a moved shipping row) starts with an empty query.
                property string boundKey: field.fieldKey
                onBoundKeyChanged: dropdown.controller.searchText = ""
                selectionLabel: field.selectionLabel
                selectedValue: field.selectedValue
                placeholder: field.placeholder
                options: field.options
                isExpanded: field.isExpanded
                emptyOptionsMessage: field.settings.emptyOptionsMessage || ""
                emptyMatchesMessage: field.settings.emptyMatchesMessage || ""
                countLabel: field.settings.countLabel || ""
                expandedHelpText: field.settings.expandedHelpText || ""
                collapsedHelpText: field.settings.collapsedHelpText || ""
                horizontalPadding: field.settings.horizontalPadding || 12
                verticalPadding: field.settings.verticalPadding || 10
                iconDimension: field.settings.iconDimension || 20
                onToggleExpansion: if (field.controls) field.controls.toggleDropdown(field.fieldKey)
                onCollapse: if (field.controls) field.controls.collapseDropdown(field.fieldKey)
                onSelect: value => field.selected(value)
            }
            ClearFieldButton {
                objectName: "selectionClearButton"
                // Centred on the field, and kept there while the list opens below it.
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: Math.max(0, (dropdown.fieldHeight - implicitHeight) / 2)
                visible: field.showsClearButton
                onClicked: field.cleared()
            }
        }
    }
}
