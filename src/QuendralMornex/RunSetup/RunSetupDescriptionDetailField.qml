import QtQuick
import QuendralMornex

// The Draft Builder setup's description detail level: a selection field and
// the chosen level's help line under it.
Column {
    id: body

    property ContentView contentView
    property var inputs
    readonly property RunSetupRunOptions options: contentView ? contentView.runSetupRunOptions : null
    readonly property var texts: options ? options.descriptionDetailTexts : ({})

    spacing: 8
    width: 680

    RunSetupSelectionField {
        objectName: "descriptionDetailSelectionField"
        width: body.width
        controls: body.contentView ? body.contentView.runSetupFieldControls : null
        title: body.texts.title || ""
        selectionLabel: body.options ? body.options.descriptionDetailLabel : ""
        selectedValue: body.options ? body.options.descriptionDetailLevel : ""
        placeholder: body.texts.placeholder || ""
        options: body.options ? body.options.descriptionDetailOptions : []
        onSelected: value => body.options.descriptionDetailLevel = value
    }
    Text {
        objectName: "descriptionDetailHelp"
        width: body.width
        text: body.options ? body.options.descriptionDetailHelp : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }
}
