import QtQuick
import QuendralMornex

// The Fast ID setup's mode: a selection field (Standard marked recommended in
// the list) and the chosen mode's help line under it.
Column {
    id: body

    property ContentView contentView
    property var inputs
    readonly property RunSetupRunOptions options: contentView ? contentView.runSetupRunOptions : null
    readonly property var texts: options ? options.fastIdentificationModeTexts : ({})

    spacing: 8
    width: 680

    RunSetupSelectionField {
        objectName: "fastIDModeSelectionField"
        width: body.width
        controls: body.contentView ? body.contentView.runSetupFieldControls : null
        title: body.texts.title || ""
        selectionLabel: body.options ? body.options.fastIdentificationModeLabel : ""
        selectedValue: body.options ? body.options.fastIdentificationMode : ""
        placeholder: body.texts.placeholder || ""
        options: body.options ? body.options.fastIdentificationModeOptions : []
        onSelected: value => body.options.fastIdentificationMode = value
    }
    Text {
        objectName: "fastIDModeHelp"
        width: body.width
        text: body.options ? body.options.fastIdentificationModeHelp : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }
}
