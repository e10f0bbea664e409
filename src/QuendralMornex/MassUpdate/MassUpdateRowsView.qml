import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The "Fields" rows of the mass update sheet, one delegate per row kind.
// Rows come and go as the selection's mode, free shipping and returns decide;
// every edit goes to the sheet, which writes it into the form.
ColumnLayout {
    id: view

    property MassUpdateSheet sheet

    spacing: 8

    Repeater {
        model: view.sheet ? view.sheet.rows : null

        delegate: Loader {
            id: rowLoader

            required property var model
            required property int index

            Layout.fillWidth: true
            sourceComponent: {
                switch (model.kind) {
                case MassUpdateRowsModel.TextRow: return textRow
                case MassUpdateRowsModel.ConditionSectionRow: return conditionSection
                case MassUpdateRowsModel.BestOfferRow: return bestOfferRow
                case MassUpdateRowsModel.BooleanRow: return booleanRow
                case MassUpdateRowsModel.MeasurementRow: return measurementRow
                case MassUpdateRowsModel.DimensionsRow: return dimensionsRow
                default: return modeNotice
                }
            }

            Component {
                id: textRow
                MassUpdateTextRow {
                    sheet: view.sheet
                    title: rowLoader.model.title
                    isEnabled: rowLoader.model.isEnabled
                    value: rowLoader.model.value
                    placeholder: rowLoader.model.placeholder
                    choiceOnly: rowLoader.model.choiceOnly
                    dropdownKey: rowLoader.model.dropdownKey
                    selectionText: rowLoader.model.selectionText
                    suggestions: rowLoader.model.suggestions
                    hasOptions: rowLoader.model.hasSuggestions
                    allowChoiceOnlyWhenNoSuggestions: rowLoader.model.allowChoiceOnlyWhenNoSuggestions
                    clearRequested: rowLoader.model.clearRequested
                    clearSelectionLabel: rowLoader.model.clearSelectionLabel
                    clearSelectionDisplayText: rowLoader.model.clearSelectionDisplayText
                    isAmount: rowLoader.model.isAmount
                    onEnableToggled: view.sheet.toggleFieldEnabled(rowLoader.model.field)
                    onTextWritten: text => view.sheet.writeText(rowLoader.model.field, text)
                }
            }
            Component {
                id: conditionSection
                MassUpdateConditionSectionView { sheet: view.sheet }
            }
            Component {
                id: bestOfferRow
                MassUpdateBestOfferRow {
                    sheet: view.sheet
                    isEnabled: rowLoader.model.isEnabled
                    allowOffersValue: rowLoader.model.boolValue
                    minimumOfferText: rowLoader.model.minimumOfferText
                    autoAcceptText: rowLoader.model.autoAcceptText
                    onEnableToggled: view.sheet.toggleFieldEnabled(rowLoader.model.field)
                    onAllowOffersToggled: value => view.sheet.setBoolValue(rowLoader.model.field, value)
                    onMinimumOfferWritten: text => view.sheet.writeNumber(MassUpdateRowsModel.MinimumOffer, text)
                    onAutoAcceptWritten: text => view.sheet.writeNumber(MassUpdateRowsModel.AutoAccept, text)
                }
            }
            Component {
                id: booleanRow
                MassUpdateBooleanRow {
                    title: rowLoader.model.title
                    isEnabled: rowLoader.model.isEnabled
                    value: rowLoader.model.boolValue
                    onEnableToggled: view.sheet.toggleFieldEnabled(rowLoader.model.field)
                    onValueToggled: value => view.sheet.setBoolValue(rowLoader.model.field, value)
                }
            }
            Component {
                id: measurementRow
                MassUpdateMeasurementRow {
                    sheet: view.sheet
                    title: rowLoader.model.title
                    isEnabled: rowLoader.model.isEnabled
                    primaryText: rowLoader.model.primaryText
                    secondaryText: rowLoader.model.secondaryText
                    primaryLabel: rowLoader.model.primaryLabel
                    secondaryLabel: rowLoader.model.secondaryLabel
                    onEnableToggled: view.sheet.toggleFieldEnabled(rowLoader.model.field)
                    onPrimaryWritten: text => view.sheet.writeNumber(MassUpdateRowsModel.Primary, text)
                    onSecondaryWritten: text => view.sheet.writeNumber(MassUpdateRowsModel.Secondary, text)
                }
            }
            Component {
                id: dimensionsRow
                MassUpdateDimensionsRow {
                    sheet: view.sheet
                    title: rowLoader.model.title
                    isEnabled: rowLoader.model.isEnabled
                    lengthText: rowLoader.model.lengthText
                    widthText: rowLoader.model.widthText
                    heightText: rowLoader.model.heightText
                    unitLabel: rowLoader.model.unitLabel
                    onEnableToggled: view.sheet.toggleFieldEnabled(rowLoader.model.field)
                    onLengthWritten: text => view.sheet.writeNumber(MassUpdateRowsModel.Length, text)
                    onWidthWritten: text => view.sheet.writeNumber(MassUpdateRowsModel.Width, text)
                    onHeightWritten: text => view.sheet.writeNumber(MassUpdateRowsModel.Height, text)
                }
            }
            Component {
                id: modeNotice
                Text {
                    objectName: "massUpdateModeNotice"
                    text: rowLoader.model.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppFonts.font(AppFonts.medium, 10)
                    color: AppPalette.mutedInk
                }
            }
        }
    }
}
