import QtQuick
import QuendralMornex

// The first card of the profile sheet: what setup is still missing before
// drafts can be built and eBay synced, from the sheet's unsaved edits.
ProfileSectionCard {
    id: card

    property ProfileSheet sheet

    objectName: "setupChecklistCard"
    title: "Setup Checklist"
    expanded: sheet !== null && sheet.isSetupOverviewExpanded
    onToggleRequested: sheet.isSetupOverviewExpanded = !sheet.isSetupOverviewExpanded

    headerDetail: Component {
        Item {
            implicitWidth: card.sheet && card.sheet.isSetupComplete ? goodToGo.implicitWidth
                                                                     : Math.min(needs.implicitWidth, 320)
            implicitHeight: Math.max(goodToGo.implicitHeight, needs.implicitHeight)
            ProfileStatusCapsule {
                id: goodToGo
                objectName: "setupChecklistGoodToGo"
                visible: card.sheet !== null && card.sheet.isSetupComplete
                text: "Good to go"
                symbol: "checkmark.circle.fill"
                tint: AppPalette.success
            }
            Text {
                id: needs
                objectName: "setupChecklistNeeds"
                visible: !goodToGo.visible
                width: parent.width
                text: card.sheet ? card.sheet.checklistHeaderSummary : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: 8
                font: AppFonts.font(AppFonts.medium, 11)
                color: AppPalette.warning
            }
        }
    }

    content: Component {
        Column {
            spacing: 10
            Text {
                objectName: "setupChecklistIntro"
                width: parent.width
                text: card.sheet ? card.sheet.checklistIntro : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppFonts.font(AppFonts.regular, 11)
                color: AppPalette.mutedInk
            }
            SetupStatusRow {
                objectName: "aiProvidersStatusRow"
                width: parent.width
                title: "AI Providers"
                detail: card.sheet ? card.sheet.aiProvidersDetail : ""
                isComplete: card.sheet !== null && card.sheet.isSelectedAIProviderConfigured
            }
            SetupStatusRow {
                objectName: "ebayConnectionStatusRow"
                width: parent.width
                title: "eBay Connection"
                detail: card.sheet ? card.sheet.ebayConnectionDetail : ""
                isComplete: card.sheet !== null && card.sheet.isEbayConnectionUsable
            }
            Row {
                spacing: 8
                ProfileStatusCapsule {
                    readonly property bool complete: card.sheet !== null && card.sheet.isDraftBuilderReady
                    objectName: "draftBuilderReadinessCapsule"
                    text: card.sheet ? card.sheet.readinessCapsuleText("Draft Builder", complete) : ""
                    symbol: complete ? "checkmark.circle.fill" : "circle.dashed"
                    tint: complete ? AppPalette.success : AppPalette.warning
                }
                ProfileStatusCapsule {
                    readonly property bool complete: card.sheet !== null && card.sheet.isEbaySyncReady
                    objectName: "ebaySyncReadinessCapsule"
                    text: card.sheet ? card.sheet.readinessCapsuleText("eBay Sync", complete) : ""
                    symbol: complete ? "checkmark.circle.fill" : "circle.dashed"
                    tint: complete ? AppPalette.success : AppPalette.warning
                }
            }
        }
    }
}
