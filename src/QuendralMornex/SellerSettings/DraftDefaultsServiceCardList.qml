import QtQuick
import QuendralMornex

// Every default legacy shipping service card of one side of the eBay draft
// defaults card, in order.
Column {
    id: list

    property RunSetupLegacyShippingServiceRows rows
    property DraftDefaultsEditor editor

    spacing: 8

    Repeater {
        objectName: "serviceCards"
        model: list.rows
        delegate: DraftDefaultsServiceCard {
            width: list.width
            rows: list.rows
            editor: list.editor
            rowIndex: index
            title: model.title
            serviceLabel: model.serviceLabel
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
