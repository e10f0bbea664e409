import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The choice-only entry of a mass update text row: a box showing the current
// choice that opens a searchable list of the row's listed values. Only a
// listed value, or the clear entry, is ever written. (Placeholder: shows the
// closed box and opens and closes; the list comes with the dropdown itself.)
ColumnLayout {
    id: dropdown

    property MassUpdateDropdowns dropdowns
    /// "mass-update|" and the row's field key.
    property string dropdownKey
    /// The row's value as stored.
    property string value
    /// The label of the listed value the row holds, else the value.
    property string selectionText
    property string placeholder
    property bool isEnabled: false
    /// The row lists at least one value.
    property bool hasOptions: false
    property bool allowChoiceOnlyWhenNoSuggestions: false
    property bool clearRequested: false
    property string clearSelectionLabel: "Clear selection"
    property string clearSelectionDisplayText: "Will clear on save"

    readonly property bool expanded: dropdowns !== null && dropdowns.expandedKey === dropdownKey
    readonly property bool canOpen: isEnabled && (hasOptions || allowChoiceOnlyWhenNoSuggestions)

    spacing: 6

    MassUpdateEntryBox {
        Layout.fillWidth: true
        isEnabled: dropdown.isEnabled
        implicitHeight: 30

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 11.25
            anchors.rightMargin: 6
            spacing: 8

            Text {
                objectName: "massUpdateDropdownText:" + dropdown.dropdownKey
                Layout.fillWidth: true
                text: dropdown.clearRequested ? dropdown.clearSelectionDisplayText
                    : dropdown.value.trim().length === 0 ? dropdown.placeholder : dropdown.selectionText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppFonts.font(AppFonts.regular, 11)
                color: !dropdown.isEnabled ? AppPalette.mutedInk
                     : dropdown.clearRequested ? AppPalette.danger
                     : dropdown.value.trim().length === 0 ? AppPalette.mutedInk : AppPalette.ink
            }
            ToolButton {
                objectName: "massUpdateDropdownToggle:" + dropdown.dropdownKey
                enabled: dropdown.canOpen
                focusPolicy: Qt.NoFocus
                text: AppSymbols.glyph(dropdown.expanded ? "chevron.up" : "chevron.down")
                font: AppSymbols.font(14)
                onClicked: {
                    if (!dropdown.expanded)
                        dropdown.dropdowns.prepareSearch(dropdown.dropdownKey,
                                                         dropdown.clearRequested ? "" : dropdown.selectionText)
                    dropdown.dropdowns.toggle(dropdown.dropdownKey)
                }
            }
        }
    }
}
