import QtQuick
import QuendralMornex

// Every default legacy shipping service card of one side of the run setup, in order.
Column {
    id: list

    property RunSetupLegacyShippingServiceRows rows
    property RunSetupFieldControls controls

    spacing: 8

    Repeater {
        objectName: "serviceCards"
        model: list.rows
        delegate: RunSetupLegacyShippingServiceRow {
            rows: list.rows
            controls: list.controls
            rowIndex: index
            title: model.title
            dropdownKey: model.dropdownKey
            serviceLabel: model.serviceLabel
            serviceCode: model.serviceCode
            showsFreeShipping: model.showsFreeShipping
            freeShippingText: model.freeShippingText
            costTitle: model.costTitle
            cost: model.cost
            additionalCost: model.additionalCost
            costLocked: model.costLocked
            showsDestinations: model.showsDestinations
            destinationsText: model.destinationsText
            messages: model.messages
            canMoveUp: model.canMoveUp
            canMoveDown: model.canMoveDown
        }
    }
}
