import QtQuick
import QtQuick.Controls
import QuendralMornex

// One default legacy shipping service of the eBay draft defaults card: its
// number with the move and remove buttons, the service menu, free shipping
// (a domestic service at a flat rate), the two costs, an international
// service's destinations and their problems. It keeps nothing of its own: it
// shows its row of `rows` (the run setup's service rows, over the draft
// defaults editor) and hands every edit back to `rows`.
Rectangle {
    id: card

    property RunSetupLegacyShippingServiceRows rows
    property DraftDefaultsEditor editor
    property int rowIndex: 0
    property string title
    property string serviceLabel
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

    implicitHeight: stack.implicitHeight + 24
    radius: 10
    color: Qt.rgba(1, 1, 1, 0.66)
    border.width: 1
    border.color: AppPalette.withOpacity(AppPalette.accent, 0.14)

    Column {
        id: stack
        x: 12
        y: 12
        width: card.width - 24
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
                font: AppFonts.font(AppFonts.demiBold, 12)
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
                    enabled: card.canMoveUp
                    onClicked: card.rows.moveService(card.rowIndex, -1)
                }
                EditorAccessoryIconButton {
                    objectName: "moveDownButton"
                    systemImage: "arrow.down"
                    enabled: card.canMoveDown
                    onClicked: card.rows.moveService(card.rowIndex, 1)
                }
                EditorAccessoryIconButton {
                    objectName: "removeButton"
                    systemImage: "trash"
                    tint: AppPalette.danger
                    onClicked: card.rows.removeService(card.rowIndex)
                }
            }
        }

        DraftDefaultsSelectionField {
            objectName: "serviceField"
            width: stack.width
            title: "Service"
            selectionLabel: card.serviceLabel
            placeholder: card.rows && !card.rows.isServiceFieldLocked ? "Select an option" : ""
            isLocked: card.rows === null || card.rows.isServiceFieldLocked
            lockedMessage: "Sync eBay account data to load options."
            showsClearButton: card.serviceLabel.length > 0
            options: card.rows ? card.rows.serviceOptions : []
            onChosen: value => card.rows.setService(card.rowIndex, value)
            onCleared: card.rows.setService(card.rowIndex, "")
        }

        DraftDefaultsBooleanField {
            objectName: "freeShippingField"
            visible: card.showsFreeShipping
            width: stack.width
            title: "Free Shipping"
            editor: card.editor
            selection: card.freeShippingText
            onSelectionEdited: value => card.rows.setFreeShippingText(card.rowIndex, value)
        }

        DraftDefaultsTextField {
            objectName: "costField"
            width: stack.width
            title: card.costTitle
            text: card.cost
            placeholder: "0.00"
            isLocked: card.costLocked
            onEdited: value => card.rows.setCost(card.rowIndex, value)
        }

        DraftDefaultsTextField {
            objectName: "additionalCostField"
            width: stack.width
            title: "Additional Item Shipping Cost (optional)"
            text: card.additionalCost
            placeholder: "0.00"
            onEdited: value => card.rows.setAdditionalCost(card.rowIndex, value)
        }

        DraftDefaultsRow {
            objectName: "destinationsField"
            visible: card.showsDestinations
            width: stack.width
            title: "Destinations for This Service"

            LegacyShippingLocationPickerField {
                objectName: "destinationsPicker"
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
