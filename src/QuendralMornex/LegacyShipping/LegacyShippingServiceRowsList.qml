import QtQuick
import QuendralMornex

// Every service row of one list, in order, and the button that adds one.
Column {
    id: list

    property LegacyShippingServiceRowsModel rows
    property SavedDraftFieldEditorModel editorModel
    property string addButtonText: rows && rows.international ? "Add international service" : "Add domestic service"

    spacing: 8

    Repeater {
        objectName: "serviceRows"
        model: list.rows
        delegate: LegacyShippingServiceRow {
            width: list.width
            rows: list.rows
            editorModel: list.editorModel
            rowIndex: index
            title: model.title
            serviceLabel: model.serviceLabel
            servicePlaceholder: model.servicePlaceholder
            deliveryEstimate: model.deliveryEstimate
            showsFreeShipping: model.showsFreeShipping
            freeShipping: model.freeShipping
            showsCost: model.showsCost
            cost: model.cost
            costLocked: model.costLocked
            showsAdditionalCost: model.showsAdditionalCost
            additionalCost: model.additionalCost
            showsDestinations: model.showsDestinations
            destinationsText: model.destinationsText
            validationMessages: model.validationMessages
            canMoveUp: model.canMoveUp
            canMoveDown: model.canMoveDown
            dropdownScope: model.dropdownScope
        }
    }

    PillButton {
        objectName: "addServiceButton"
        pillStyle: AppButtonStyle.secondary
        text: list.addButtonText
        onClicked: list.rows.addService()
    }
}
