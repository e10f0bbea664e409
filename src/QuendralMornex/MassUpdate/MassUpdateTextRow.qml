import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// One text field of the mass update sheet: the header, and under it, in
// line with the title, a free text entry (with a menu of suggested values
// when there are any) or, for a choice-only field, the searchable dropdown.
// Every value goes to `textWritten`, the row's binding with its sanitiser.
ColumnLayout {
    id: row

    property MassUpdateSheet sheet
    property MassUpdateDropdowns dropdowns: sheet ? sheet.dropdowns : null
    property string title
    property bool isEnabled: false
    property string value
    property string placeholder
    property bool choiceOnly: false
    property string dropdownKey
    property string selectionText
    /// A free text row's menu: [{value, label}].
    property var suggestions: []
    property bool hasOptions: false
    property bool allowChoiceOnlyWhenNoSuggestions: false
    property bool clearRequested: false
    property string clearSelectionLabel: "Clear selection"
    property string clearSelectionDisplayText: "Will clear on save"
    /// The entry reads a seller's amount and keeps a typed comma on screen.
    property bool isAmount: false

    signal enableToggled()
    signal textWritten(string text)

    spacing: 5

    MassUpdateRowHeader {
        Layout.fillWidth: true
        title: row.title
        isEnabled: row.isEnabled
        onEnableToggled: row.enableToggled()
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 24
        spacing: 8

        MassUpdateEntryBox {
            visible: !row.choiceOnly
            isEnabled: row.isEnabled
            Layout.fillWidth: true
            implicitHeight: freeText.implicitHeight + 15

            MassUpdateTypedInput {
                id: freeText
                objectName: "massUpdateText:" + row.title
                anchors.fill: parent
                anchors.leftMargin: 11.25
                anchors.rightMargin: 11.25
                verticalAlignment: TextInput.AlignVCenter
                sheet: row.sheet
                enabled: row.isEnabled
                storedText: row.value
                placeholder: row.placeholder
                keepsTypedAmount: row.isAmount
                font: AppFonts.font(AppFonts.regular, 11)
                onWritten: text => row.textWritten(text)
            }
        }
        AppToolButton {
            objectName: "massUpdateMenu:" + row.title
            visible: !row.choiceOnly && row.suggestions.length > 0
            enabled: row.isEnabled
            focusPolicy: Qt.NoFocus
            symbol: "chevron.down.circle"
            tint: row.isEnabled ? AppPalette.accent : AppPalette.mutedInk
            onClicked: suggestionMenu.popup()

            AppMenu {
                id: suggestionMenu
                Repeater {
                    model: row.choiceOnly ? [] : row.suggestions
                    AppMenuItem {
                        required property var modelData
                        text: modelData.label
                        onTriggered: row.textWritten(modelData.value)
                    }
                }
            }
        }
        MassUpdateValueDropdown {
            visible: row.choiceOnly
            Layout.fillWidth: true
            dropdowns: row.dropdowns
            dropdownKey: row.dropdownKey
            value: row.value
            selectionText: row.selectionText
            placeholder: row.placeholder
            isEnabled: row.isEnabled
            hasOptions: row.hasOptions
            allowChoiceOnlyWhenNoSuggestions: row.allowChoiceOnlyWhenNoSuggestions
            clearRequested: row.clearRequested
            clearSelectionLabel: row.clearSelectionLabel
            clearSelectionDisplayText: row.clearSelectionDisplayText
        }
    }
}
