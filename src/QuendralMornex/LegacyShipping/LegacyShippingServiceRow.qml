import QtQuick
import QuendralMornex

// One legacy shipping service: its header with the move and remove buttons,
// the service picker, the delivery estimate, the cost pieces, an
// international service's destinations and the messages under it. Everything
// it shows comes from its row of `rows`; every edit goes back through `rows`.
// The draft editor's rows and a live listing's look and behave the same.
// The list fills the row's values from its model's roles.
Rectangle {
    id: row

    property int rowIndex: 0
    property string title: ""
    property string serviceLabel: ""
    property string servicePlaceholder: ""
    property string deliveryEstimate: ""
    property bool showsFreeShipping: false
    property bool freeShipping: false
    property bool showsCost: false
    property string cost: ""
    property bool costLocked: false
    property bool showsAdditionalCost: false
    property string additionalCost: ""
    property bool showsDestinations: false
    property string destinationsText: ""
    property var validationMessages: []
    property bool canMoveUp: false
    property bool canMoveDown: false
    property string dropdownScope: ""

    property LegacyShippingServiceRowsModel rows
    property SavedDraftFieldEditorModel editorModel

    implicitHeight: stack.implicitHeight + 25
    radius: 10
    color: Qt.rgba(1, 1, 1, 0.66)
    border.width: 1
    border.color: AppPalette.withOpacity(AppPalette.accent, 0.14)

    Column {
        id: stack
        x: 12.5
        y: 12.5
        width: row.width - 25
        spacing: 8

        Item {
            objectName: "serviceRowHeader"
            width: stack.width
            height: Math.max(titleText.implicitHeight, buttons.implicitHeight)

            Text {
                id: titleText
                objectName: "serviceRowTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: row.title
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 10)
                color: AppPalette.ink
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                EditorAccessoryIconButton {
                    objectName: "moveUpButton"
                    systemImage: "arrow.up"
                    tint: AppPalette.mutedInk
                    enabled: row.canMoveUp
                    onClicked: row.rows.moveService(row.rowIndex, -1)
                }
                EditorAccessoryIconButton {
                    objectName: "moveDownButton"
                    systemImage: "arrow.down"
                    tint: AppPalette.mutedInk
                    enabled: row.canMoveDown
                    onClicked: row.rows.moveService(row.rowIndex, 1)
                }
                EditorAccessoryIconButton {
                    objectName: "removeButton"
                    systemImage: "trash"
                    tint: AppPalette.danger
                    onClicked: row.rows.removeService(row.rowIndex)
                }
            }
        }

        SavedDraftFieldEditor {
            objectName: "serviceField"
            width: stack.width
            editorModel: row.editorModel
            // Each row's picker opens on its own: the list and position are part of its key.
            draftID: row.dropdownScope
            fieldName: "Service"
            text: row.serviceLabel
            placeholder: row.servicePlaceholder
            allowedValuesOverride: row.rows ? row.rows.serviceLabels : []
            showClearButton: true
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => row.rows.setService(row.rowIndex, value)
        }

        Text {
            objectName: "deliveryEstimate"
            visible: row.deliveryEstimate.length > 0
            leftPadding: 24
            text: row.deliveryEstimate
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }

        SavedDraftCheckboxField {
            objectName: "freeShippingCheckbox"
            visible: row.showsFreeShipping
            width: stack.width
            title: "Free Shipping"
            isOn: row.freeShipping
            onToggled: isOn => row.rows.setFreeShipping(row.rowIndex, isOn)
        }

        SavedDraftFieldEditor {
            objectName: "costField"
            visible: row.showsCost
            width: stack.width
            editorModel: row.editorModel
            draftID: row.dropdownScope
            fieldName: "Shipping Cost"
            text: row.cost
            placeholder: "0.00"
            isLocked: row.costLocked
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => row.rows.setCost(row.rowIndex, value)
        }

        Text {
            objectName: "freeShippingNote"
            visible: row.showsCost && row.costLocked
            leftPadding: 24
            text: "Free shipping fixes the shipping cost at 0.00."
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }

        SavedDraftFieldEditor {
            objectName: "additionalCostField"
            visible: row.showsAdditionalCost
            width: stack.width
            editorModel: row.editorModel
            draftID: row.dropdownScope
            fieldName: "Additional Item Shipping Cost (optional)"
            text: row.additionalCost
            placeholder: "0.00"
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => row.rows.setAdditionalCost(row.rowIndex, value)
        }

        AdaptiveDraftFieldLayout {
            objectName: "destinationsField"
            visible: row.showsDestinations
            width: stack.width
            title: "Destinations for This Service"
            boxSize: FieldEditorRules.ExtraWide

            LegacyShippingLocationPickerField {
                title: "Destinations for This Service"
                text: row.destinationsText
                placeholder: "Select destinations"
                purpose: LegacyShippingLocationPicker.ShipTo
                helperText: "Choose countries or regions this service covers. Must be inside International Coverage."
                listingShipToLocations: row.rows ? row.rows.coverage : []
                onTextEdited: value => row.rows.setDestinations(row.rowIndex, value)
            }
        }

        LegacyShippingValidationMessagesView {
            objectName: "validationMessages"
            width: stack.width
            messages: row.validationMessages
        }
    }
}
