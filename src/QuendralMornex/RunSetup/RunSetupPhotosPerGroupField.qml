import QtQuick
import QuendralMornex

// How many photos make one group of the run: a selection field with a key of
// its own (the Fast ID mode field carries the same title beside it), and,
// for the Draft Builder only, the help line under it.
Column {
    id: body

    property ContentView contentView
    property var inputs
    readonly property RunSetupRunOptions options: contentView ? contentView.runSetupRunOptions : null
    readonly property var texts: options ? options.photosPerGroupTexts : ({})

    spacing: 8
    width: 680

    RunSetupSelectionField {
        objectName: "photosPerGroupSelectionField"
        width: body.width
        controls: body.contentView ? body.contentView.runSetupFieldControls : null
        title: body.texts.title || ""
        dropdownKey: body.texts.dropdownKey || ""
        selectionLabel: body.options ? body.options.photosPerGroup : ""
        selectedValue: body.options ? body.options.photosPerGroup : ""
        placeholder: body.texts.placeholder || ""
        options: body.inputs && body.inputs.photosPerRowOptions ? body.inputs.photosPerRowOptions
                 : body.options ? body.options.photosPerGroupOptions : []
        onSelected: value => body.options.photosPerGroup = value
    }
    Text {
        objectName: "photosPerGroupHelp"
        width: body.width
        visible: body.options !== null && body.inputs !== undefined && body.inputs !== null
                 && body.options.showsPhotosPerGroupHelp(body.inputs.presetID || "")
        text: body.texts.help || ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }
}
