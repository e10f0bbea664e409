import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The Draft Builder setup's category defaults: the eBay Category field that
// opens the category picker, the state of the category's metadata refresh,
// the setup files the category selects, and one taxonomy field per
// category-backed default. The fields stay on screen while a refresh runs.
ColumnLayout {
    id: body

    property ContentView contentView
    property var inputs
    readonly property RunSetupRunOptions options: contentView ? contentView.runSetupRunOptions : null
    readonly property RunSetupFieldControls controls: contentView ? contentView.runSetupFieldControls : null
    readonly property var categoryField: options && inputs
        ? options.categoryField(inputs.fixedCategory === true, inputs.workflowName || "",
                                inputs.availableCategoryCount || 0)
        : ({})
    readonly property string setupFileLine: options && inputs
        ? options.setupFileLine(inputs.hasRunContextComposition === true, inputs.runContextLayerNames || [],
                                inputs.runContextSelectedName || "")
        : ""

    spacing: 8

    RunSetupPickerField {
        objectName: "categoryPickerField"
        Layout.fillWidth: true
        Layout.topMargin: 8
        controls: body.controls
        title: body.categoryField.title || ""
        selectionLabel: body.inputs ? body.inputs.selectedCategoryLabel || "" : ""
        placeholder: body.categoryField.placeholder || ""
        isLocked: body.categoryField.isLocked === true
        lockedMessage: body.categoryField.lockedMessage || ""
        canClear: body.categoryField.canClear === true
        onTapped: if (body.options) body.options.openCategoryPicker()
        onCleared: if (body.options) body.options.clearCategory()
    }

    RowLayout {
        objectName: "categoryMetadataLoadingRow"
        visible: body.options !== null && body.options.categoryMetadataLoading
        spacing: 8
        AppBusyIndicator {
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            running: parent.visible
        }
        Text {
            text: body.options ? body.options.categoryMetadataLoadingText : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
    }
    Text {
        objectName: "categoryMetadataStatus"
        Layout.fillWidth: true
        visible: text.length > 0
        text: body.options ? body.options.categoryMetadataStatusText : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }
    Text {
        objectName: "categorySetupFileLine"
        Layout.fillWidth: true
        visible: text.length > 0
        text: body.setupFileLine
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }

    Repeater {
        objectName: "categoryDefaultFields"
        model: body.inputs ? body.inputs.resolvedFieldDefinitions || [] : []

        ColumnLayout {
            id: defaultField
            required property var modelData
            Layout.fillWidth: true
            spacing: 4

            RunSetupDropdownField {
                id: defaultFieldControl
                objectName: "categoryDefaultField:" + defaultField.modelData.id
                Layout.fillWidth: true
                controls: body.controls
                title: defaultField.modelData.fieldName
                text: body.options ? body.options.categoryDefaultValue(defaultField.modelData.fieldName,
                                                                       body.options.revision) : ""
                placeholder: defaultField.modelData.placeholder || ""
                allowedValues: defaultField.modelData.allowedValues || []
                onTextEdited: value => body.options.setCategoryDefaultValue(defaultField.modelData.fieldName, value)
            }
            // The value goes to every draft whole; what eBay would refuse of
            // it is said under the field while it changes, as readiness will
            // say it, with what can be done about it there.
            Text {
                objectName: "categoryDefaultNote:" + defaultField.modelData.id
                Layout.leftMargin: defaultFieldControl.controlX
                Layout.preferredWidth: defaultFieldControl.controlWidth
                visible: text.length > 0
                text: body.options ? body.options.categoryDefaultValueNote(defaultField.modelData.fieldName,
                                                                           body.options.revision) : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppFonts.font(AppFonts.medium, 10)
                color: AppPalette.danger
            }
        }
    }
}
