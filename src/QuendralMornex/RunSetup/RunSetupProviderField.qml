import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The run setup's AI provider field and the line under it: the options of
// the open form's preset and Fast ID mode, the form's choice, read only while
// no provider has a key. A pick stays in the form until the setup is
// applied. Placed as a section body it takes the main view and the sheet's
// inputs; the choice and the controls come from the main view.
Column {
    id: providerField

    property ContentView contentView
    property var inputs
    property LLMProviderChoice choice: contentView ? contentView.llmProviderChoice : null
    property RunSetupFieldControls controls: contentView ? contentView.runSetupFieldControls : null

    spacing: 8
    width: 680

    RunSetupSelectionField {
        objectName: "providerSelectionField"
        width: providerField.width
        controls: providerField.controls
        title: providerField.choice ? providerField.choice.fieldTitle : ""
        selectionLabel: providerField.choice ? providerField.choice.fieldSelectionLabel : ""
        selectedValue: providerField.choice ? providerField.choice.fieldSelectionValue : ""
        placeholder: providerField.choice ? providerField.choice.fieldPlaceholder : ""
        isLocked: providerField.choice !== null && providerField.choice.isFieldLocked
        lockedMessage: providerField.choice ? providerField.choice.fieldLockedMessage : ""
        options: providerField.choice ? providerField.choice.fieldOptions : []
        onSelected: value => providerField.choice.chooseFieldProvider(value)
    }

    // The Anthropic caution keeps its full height: it wraps as far as it needs.
    RowLayout {
        width: providerField.width
        spacing: 6

        Text {
            objectName: "providerContextWarningSymbol"
            Layout.alignment: Qt.AlignTop
            visible: providerField.choice !== null && providerField.choice.fieldLineIsWarning
            text: AppSymbols.glyph("exclamationmark.triangle.fill")
            font: AppSymbols.font(10)
            color: AppPalette.warning
        }
        Text {
            objectName: "providerContextMessage"
            Layout.fillWidth: true
            text: providerField.choice ? providerField.choice.fieldLineText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 10)
            color: providerField.choice !== null && providerField.choice.fieldLineIsWarning ? AppPalette.warning
                                                                                           : AppPalette.mutedInk
        }
    }
}
