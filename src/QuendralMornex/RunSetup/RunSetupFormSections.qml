import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The run setup form: one titled card per section, in the order and for the
// preset the sheet gives. The cards hold the section bodies, which draw no
// title and reach every backend through the main view and the sheet's inputs.
Column {
    id: form

    property ContentView contentView
    property var inputs
    property RunSetupSheet sheet

    spacing: 14

    Repeater {
        objectName: "runSetupSectionRepeater"
        model: form.sheet ? form.sheet.sections : []

        ListingSectionShell {
            id: shell
            required property var modelData
            objectName: "runSetupSection_" + modelData.kind
            width: form.width
            title: modelData.title
            subtitle: modelData.subtitle
            accent: AppPalette.accent
            fillWidth: true

            Loader {
                objectName: "runSetupSectionBody"
                Layout.fillWidth: true
                // The body's own height: the card grows with it (an editor, an opened dropdown).
                Layout.preferredHeight: item ? item.implicitHeight : 0
                sourceComponent: form.bodyFor(shell.modelData.kind)
            }
        }
    }

    function bodyFor(kind) {
        switch (kind) {
        case "instructions": return instructionsBody
        case "listingDescription": return listingDescriptionBody
        case "fastIDMode": return fastIDModeBody
        case "aiProvider": return aiProviderBody
        case "photosPerGroup": return photosPerGroupBody
        case "categorySuggestions": return categorySuggestionsBody
        case "categoryDefaults": return categoryDefaultsBody
        case "draftDefaults": return draftDefaultsBody
        }
        return null
    }

    Component {
        id: instructionsBody
        RunSetupInstructionsEditor {
            objectName: "runSetupInstructionsEditor"
            buffer: form.contentView ? form.contentView.runSetupInstructionsBuffer : null
        }
    }
    Component {
        id: listingDescriptionBody
        RunSetupDescriptionDetailField { contentView: form.contentView; inputs: form.inputs }
    }
    Component {
        id: fastIDModeBody
        RunSetupFastIDModeField { contentView: form.contentView; inputs: form.inputs }
    }
    Component {
        id: aiProviderBody
        RunSetupProviderField { contentView: form.contentView; inputs: form.inputs }
    }
    Component {
        id: photosPerGroupBody
        RunSetupPhotosPerGroupField { contentView: form.contentView; inputs: form.inputs }
    }
    Component {
        id: categorySuggestionsBody
        RunSetupCategorySuggestionsBody { contentView: form.contentView; inputs: form.inputs }
    }
    Component {
        id: categoryDefaultsBody
        RunSetupCategoryDefaultsBody { contentView: form.contentView; inputs: form.inputs }
    }
    Component {
        id: draftDefaultsBody
        RunSetupDraftDefaultsBody { contentView: form.contentView; inputs: form.inputs }
    }
}
