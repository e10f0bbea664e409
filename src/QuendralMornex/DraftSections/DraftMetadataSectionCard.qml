import QtQuick
import QtQuick.Layouts
import QuendralMornex

// A saved draft's "Draft Metadata" card, read only: how sure the model was
// about the item and its condition, the condition evidence, the identified
// item, and the two price checks (the comps of the last build, eBay's sold
// listings in the browser).
ListingSectionShell {
    id: card

    property DraftItemSections section
    // The width of the card's rows; the field frames stack their titles below 657.5.
    property real contentWidth: 720

    title: "Draft Metadata"
    subtitle: ""
    accent: AppPalette.mutedInk
    fillWidth: false

    Column {
        objectName: "metadataStack"
        width: card.contentWidth
        spacing: 6

        ConfidenceMetadataRow {
            objectName: "identificationConfidenceRow"
            width: parent.width
            title: "Identification confidence"
            value: card.section ? card.section.identificationConfidence : ""
            helpText: FieldEditorRules.identificationConfidenceHelpText
        }
        ConfidenceMetadataRow {
            objectName: "conditionConfidenceRow"
            width: parent.width
            title: "Condition confidence"
            value: card.section ? card.section.conditionConfidence : ""
            helpText: FieldEditorRules.conditionConfidenceHelpText
        }
        ConditionEvidenceMetadataRow {
            objectName: "conditionEvidenceRow"
            width: parent.width
            evidence: card.section ? card.section.conditionEvidence : ""
        }
        MetadataRow {
            objectName: "identifiedItemRow"
            width: parent.width
            title: "Identified item"
            value: card.section ? card.section.identifiedItem : ""
        }
        Row {
            spacing: 8

            DraftSymbolPillButton {
                objectName: "viewCompsUsedButton"
                systemImage: "list.bullet.rectangle.portrait"
                text: "View Comps Used"
                pillStyle: AppButtonStyle.secondary
                enabled: card.section ? card.section.canViewCompsUsed : false
                onClicked: card.section.viewCompsUsed()
            }
            DraftSymbolPillButton {
                objectName: "verifySoldListingsButton"
                systemImage: "arrow.up.right.square"
                text: card.section ? card.section.soldListingsActionTitle : ""
                pillStyle: AppButtonStyle.ghost
                enabled: card.section ? card.section.canVerifySoldListings : false
                onClicked: card.section.verifySoldListings()
            }
        }
        Text {
            objectName: "metadataCaption"
            width: parent.width
            text: "Comps Used shows the active-listing snapshot from the last draft build. Verify Sold Listings opens live completed eBay results in your default browser."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
    }
}
