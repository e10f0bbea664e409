import QtQuick
import QuendralMornex

// The run setup's AI provider field and the sentence under it: the options
// of the open form's preset and Fast ID mode, the form's choice, read only
// while no provider has a key. A pick stays in the form until the setup is
// applied.
Column {
    id: providerField

    property LLMProviderChoice choice
    property RunSetupFieldControls controls

    spacing: 6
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

    Text {
        objectName: "providerContextMessage"
        width: providerField.width
        text: providerField.choice ? providerField.choice.contextMessage : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }
}
