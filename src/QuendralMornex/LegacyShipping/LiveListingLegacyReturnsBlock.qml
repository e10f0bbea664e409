import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The returns block of a live listing's legacy "Shipping" card: whether
// returns are accepted and on what terms, and the separate international
// terms. The choices come from the category's return rules once the card's
// refresh task has loaded them; until then the window and refund fields take
// text. Everything is read from and written to `section`; the block keeps
// nothing of its own.
ColumnLayout {
    id: block

    property LiveListingLegacyShippingSection section
    property SavedDraftFieldEditorModel editorModel

    spacing: 8

    // A tickable title: the symbol shows the state, a click flips it.
    component ReturnsCheckbox: MouseArea {
        id: checkbox
        property string title
        property bool isOn: false
        signal toggled(bool value)

        implicitWidth: checkboxRow.implicitWidth
        implicitHeight: checkboxRow.implicitHeight
        cursorShape: Qt.PointingHandCursor
        onClicked: toggled(!isOn)

        RowLayout {
            id: checkboxRow
            spacing: 8
            Text {
                objectName: "checkboxSymbol"
                Layout.alignment: Qt.AlignVCenter
                text: AppSymbols.glyph(checkbox.isOn ? "checkmark.square.fill" : "square")
                font: AppSymbols.font(14)
                color: checkbox.isOn ? AppPalette.accent : AppPalette.mutedInk
            }
            Text {
                Layout.alignment: Qt.AlignVCenter
                text: checkbox.title
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 11)
                color: AppPalette.ink
            }
        }
    }

    component ReturnsSubheading: Text {
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 10)
        color: AppPalette.mutedInk
    }

    // One return text: a dropdown over the category's choices, else free text.
    component ReturnField: SavedDraftFieldEditor {
        property var presentation
        Layout.fillWidth: true
        objectName: "returnField"
        editorModel: block.editorModel
        draftID: block.section ? block.section.draftID : ""
        fieldName: presentation.title
        text: presentation.text
        placeholder: presentation.placeholder
        allowedValuesOverride: presentation.choices
        showLockBadge: true
        boxSize: FieldEditorRules.ExtraWide
        onValueEdited: value => block.section.setReturnTextValue(presentation.field, value)
    }

    ReturnsSubheading {
        objectName: "returnsSubheading"
        text: "Returns"
    }
    ReturnsCheckbox {
        objectName: "returnsAcceptedCheckbox"
        title: "Returns"
        isOn: block.section ? block.section.returnsAccepted : false
        onToggled: value => block.section.returnsAccepted = value
    }
    Repeater {
        objectName: "domesticReturnFields"
        model: block.section ? block.section.domesticReturnFields : []
        delegate: ReturnField {
            required property var modelData
            presentation: modelData
        }
    }
    ReturnsCheckbox {
        objectName: "separateInternationalReturnsCheckbox"
        title: "Use separate international returns policy"
        isOn: block.section ? block.section.separateInternationalReturns : false
        onToggled: value => block.section.separateInternationalReturns = value
    }
    ReturnsSubheading {
        objectName: "internationalReturnsSubheading"
        visible: block.section ? block.section.separateInternationalReturns : false
        text: "International returns"
    }
    ReturnsCheckbox {
        objectName: "internationalReturnsAcceptedCheckbox"
        visible: block.section ? block.section.separateInternationalReturns : false
        title: "International returns accepted"
        isOn: block.section ? block.section.internationalReturnsAccepted : false
        onToggled: value => block.section.internationalReturnsAccepted = value
    }
    Repeater {
        objectName: "internationalReturnFields"
        model: block.section ? block.section.internationalReturnFields : []
        delegate: ReturnField {
            required property var modelData
            presentation: modelData
        }
    }
}
