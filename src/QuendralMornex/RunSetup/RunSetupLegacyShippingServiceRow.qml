import QtQuick
import QuendralMornex

// One default legacy shipping service of the run setup: its number with the
// move and remove buttons, the service choice, free shipping (a domestic
// service at a flat rate), the two costs, an international service's
// destinations and their problems. It keeps nothing of its own: it shows its
// row of `rows` and hands every edit back to `rows`. Its service dropdown is
// one of the form's, named by the list and the row's position.
Rectangle {
    id: card

    property RunSetupLegacyShippingServiceRows rows
    property RunSetupFieldControls controls
    property int rowIndex: 0
    property string title
    property string dropdownKey
    property string serviceLabel
    property string serviceCode
    property bool showsFreeShipping: false
    property string freeShippingText: "false"
    property string costTitle: "Shipping Cost"
    property string cost
    property string additionalCost
    property bool costLocked: false
    property bool showsDestinations: false
    property string destinationsText
    property var messages: []
    property bool canMoveUp: false
    property bool canMoveDown: false

    width: 682.5
    implicitHeight: stack.implicitHeight + 25
    radius: 10
    color: Qt.rgba(1, 1, 1, 0.66)
    border.width: 1
    border.color: AppPalette.withOpacity(AppPalette.accent, 0.14)

    Column {
        id: stack
        x: 12.5
        y: 12.5
        width: card.width - 25
        spacing: 8

        Item {
            objectName: "serviceRowHeader"
            width: stack.width
            height: Math.max(titleText.implicitHeight, buttons.implicitHeight)

            Text {
                id: titleText
                objectName: "serviceRowTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: card.title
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
                    enabled: card.canMoveUp
                    onClicked: if (card.rows) card.rows.moveService(card.rowIndex, -1)
                }
                EditorAccessoryIconButton {
                    objectName: "moveDownButton"
                    systemImage: "arrow.down"
                    tint: AppPalette.mutedInk
                    enabled: card.canMoveDown
                    onClicked: if (card.rows) card.rows.moveService(card.rowIndex, 1)
                }
                EditorAccessoryIconButton {
                    objectName: "removeButton"
                    systemImage: "trash"
                    tint: AppPalette.danger
                    onClicked: if (card.rows) card.rows.removeService(card.rowIndex)
                }
            }
        }

        RunSetupSelectionField {
            objectName: "serviceField"
            width: stack.width
            controls: card.controls
            title: "Service"
            dropdownKey: card.dropdownKey
            selectionLabel: card.serviceLabel
            selectedValue: card.serviceCode
            placeholder: "Select an option"
            isLocked: card.rows === null || card.rows.isServiceFieldLocked
            lockedMessage: "Sync eBay account data to load options."
            options: card.rows ? card.rows.serviceOptions : []
            canClear: true
            onSelected: value => card.rows.setService(card.rowIndex, value)
            onCleared: if (card.rows) card.rows.setService(card.rowIndex, "")
        }

        RunSetupBooleanField {
            objectName: "freeShippingField"
            visible: card.showsFreeShipping
            width: stack.width
            controls: card.controls
            title: "Free Shipping"
            selection: card.freeShippingText
            onSelectionEdited: value => card.rows.setFreeShippingText(card.rowIndex, value)
        }

        RunSetupAmountField {
            objectName: "costField"
            width: stack.width
            controls: card.controls
            title: card.costTitle
            text: card.cost
            isLocked: card.costLocked
            onValueEdited: value => card.rows.setCost(card.rowIndex, value)
        }

        RunSetupAmountField {
            objectName: "additionalCostField"
            width: stack.width
            controls: card.controls
            title: "Additional Item Shipping Cost (optional)"
            text: card.additionalCost
            onValueEdited: value => card.rows.setAdditionalCost(card.rowIndex, value)
        }

        AdaptiveDraftFieldLayout {
            objectName: "destinationsField"
            visible: card.showsDestinations
            width: stack.width
            title: "Destinations for This Service"
            boxSize: FieldEditorRules.ExtraWide

            LegacyShippingLocationPickerField {
                title: "Destinations for This Service"
                text: card.destinationsText
                placeholder: "Select destinations"
                purpose: LegacyShippingLocationPicker.ShipTo
                helperText: "Choose countries or regions this service covers. Must be inside International Coverage."
                listingShipToLocations: card.rows ? card.rows.coverage : []
                onTextEdited: value => card.rows.setDestinations(card.rowIndex, value)
            }
        }

        LegacyShippingValidationMessagesView {
            objectName: "serviceMessages"
            width: stack.width
            messages: card.messages
        }
    }
}
