import QtQuick
import QuendralMornex

// The draft editor's "Pricing" card: the fixed format, the item price, the
// quantity, the payment policy (business-policy mode only), "Allow offers
// (optional)" and the best-offer amounts, which stay visible and keep their
// values while offers are off. Everything is read from and written to the
// section, which works on the draft's working copy.
ListingSectionShell {
    id: card

    property DraftPricingSection section
    property SavedDraftFieldEditorModel editorModel
    // The width of the card's rows; the field frames stack their titles below 657.5.
    property real contentWidth: 720

    readonly property string draftID: section ? section.draftID : ""
    readonly property bool offersAllowed: section ? section.allowOffers : false

    title: "Pricing"
    subtitle: ""
    accent: AppPalette.mutedInk
    fillWidth: false

    Column {
        objectName: "pricingStack"
        width: card.contentWidth
        spacing: 8

        SavedDraftFieldEditor {
            objectName: "formatField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Format"
            text: card.section ? card.section.formatText : ""
            placeholder: "Buy It Now"
            isLocked: true
            showLockBadge: true
            boxSize: FieldEditorRules.ExtraWide
        }
        SavedDraftFieldEditor {
            objectName: "itemPriceField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Item price"
            text: card.section ? card.section.itemPrice : ""
            placeholder: "0.00"
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.section.itemPrice = value
        }
        SavedDraftFieldEditor {
            objectName: "quantityField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Quantity"
            text: card.section ? card.section.quantity : ""
            placeholder: "1"
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.section.quantity = value
        }
        SavedDraftFieldEditor {
            objectName: "paymentPolicyField"
            visible: card.section ? card.section.showsPaymentPolicy : false
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Payment policy"
            text: card.section ? card.section.paymentPolicy : ""
            placeholder: card.section ? card.section.paymentPolicyPlaceholder : ""
            allowedValuesOverride: card.section ? card.section.paymentPolicyLabels : []
            forceChoiceOnly: true
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.section.paymentPolicy = value
        }
        SavedDraftCheckboxField {
            objectName: "allowOffersCheckbox"
            width: parent.width
            title: "Allow offers (optional)"
            isOn: card.offersAllowed
            onToggled: value => card.section.allowOffers = value
        }
        Column {
            objectName: "offerTerms"
            leftPadding: 24
            spacing: 8

            Text {
                objectName: "offerTermsNote"
                text: "Interested buyers can send an offer for this item. You can accept, counter, or decline."
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 10)
                color: AppPalette.mutedInk
                opacity: card.offersAllowed ? 1 : 0.62
            }
            Row {
                spacing: 10

                SavedDraftOfferAmountField {
                    objectName: "minimumOfferField"
                    title: "Minimum offer"
                    text: card.section ? card.section.minimumOffer : ""
                    isEnabled: card.offersAllowed
                    onTextEdited: value => card.section.minimumOffer = value
                }
                SavedDraftOfferAmountField {
                    objectName: "autoAcceptField"
                    title: "Auto accept"
                    text: card.section ? card.section.autoAcceptOffer : ""
                    isEnabled: card.offersAllowed
                    onTextEdited: value => card.section.autoAcceptOffer = value
                }
            }
        }
    }
}
