import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The condition section of the mass update sheet. While the selected drafts
// can share one condition edit: the condition picker, the current value, and,
// with the condition switched on, the rows of the fields it brings and the
// validation message. Otherwise a dimmed notice says why it cannot be set.
Column {
    id: view

    // The sheet that holds the section; a test may hand the section alone.
    property MassUpdateSheet sheet: null
    property MassUpdateConditionSection section: sheet ? sheet.conditionSection : null
    readonly property bool isEditable: view.section ? view.section.isEditable : false

    spacing: 6
    width: 600

    // The picker and its fields.
    Column {
        objectName: "massUpdateConditionEditable"
        visible: view.isEditable
        width: view.width
        spacing: 6

        Column {
            width: parent.width
            spacing: 5

            RowLayout {
                width: parent.width
                spacing: 8
                AbstractButton {
                    objectName: "massUpdateConditionEnableControl"
                    implicitWidth: 20
                    implicitHeight: 20
                    focusPolicy: Qt.NoFocus
                    readonly property bool isOn: view.section ? view.section.isEnabled : false
                    background: Rectangle {
                        radius: 4
                        color: Qt.rgba(1, 1, 1, 0.9)
                        border.width: 1
                        border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.2)
                    }
                    contentItem: Text {
                        text: AppSymbols.glyph(parent.isOn ? "checkmark.square.fill" : "square")
                        font: AppSymbols.font(15)
                        color: parent.isOn ? AppPalette.accent : AppPalette.mutedInk
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: if (view.section) view.section.isEnabled = !view.section.isEnabled
                }
                Text {
                    text: qsTr("Condition")
                    font: AppFonts.font(AppFonts.demi, 10)
                    color: AppPalette.ink
                }
                Item { Layout.fillWidth: true }
            }

            MassUpdateValueDropdown {
                x: 24
                width: parent.width - 24
                dropdowns: view.section ? view.section.dropdowns : null
                dropdownKey: view.section ? view.section.conditionDropdownKey : ""
                value: view.section ? view.section.condition : ""
                selectionText: view.section ? view.section.conditionSelectionText : ""
                hasOptions: view.section ? view.section.hasConditionOptions : false
                isEnabled: view.section ? view.section.isEnabled : false
                // Always the dropdown, also without options: the condition is never typed.
                allowChoiceOnlyWhenNoSuggestions: true
                placeholder: qsTr("Select condition")
                clearSelectionLabel: qsTr("Clear selection")
            }
        }

        Text {
            objectName: "massUpdateConditionSummary"
            visible: text.length > 0
            leftPadding: 24
            width: view.width
            text: view.section ? view.section.currentConditionSummary : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }

        Repeater {
            model: view.section && view.section.isEnabled ? view.section.fieldRows : null
            delegate: MassUpdateConditionFieldRow {
                required property var model
                width: view.width
                section: view.section
                fieldName: model.fieldName
                displayName: model.displayName
                isRequired: model.isRequired
                usesDropdown: model.usesDropdown
                value: model.value
                dropdownKey: model.dropdownKey
            }
        }

        Text {
            objectName: "massUpdateConditionValidationMessage"
            visible: view.section !== null && view.section.isEnabled && text.length > 0
            leftPadding: 24
            width: view.width
            text: view.section ? view.section.validationMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.danger
        }
    }

    // Why the condition cannot be set for this selection.
    Column {
        objectName: "massUpdateConditionNotice"
        visible: !view.isEditable
        width: view.width
        spacing: 6
        opacity: 0.74

        RowLayout {
            width: parent.width
            spacing: 8
            Text {
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                text: AppSymbols.glyph("square")
                font: AppSymbols.font(15)
                color: AppPalette.mutedInk
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            Text {
                text: qsTr("Condition")
                font: AppFonts.font(AppFonts.demi, 10)
                color: AppPalette.ink
            }
            Item { Layout.fillWidth: true }
        }
        Text {
            objectName: "massUpdateConditionNoticeSummary"
            visible: text.length > 0
            leftPadding: 24
            width: view.width
            text: view.section ? view.section.currentConditionSummary : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
        Text {
            objectName: "massUpdateConditionNoticeReason"
            leftPadding: 24
            width: view.width
            text: view.section ? view.section.noticeReason : qsTr("Condition can't be bulk edited for the current selection.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
    }
}
