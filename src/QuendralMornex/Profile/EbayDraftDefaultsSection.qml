import QtQuick
import QuendralMornex

// The "eBay Draft Defaults" card of the profile sheet: the frame around the
// rows that edit the defaults new eBay drafts receive. The rows come with the
// seller settings' editor (`rows`); the frame decides the environment and
// the mode they show.
ProfileSectionCard {
    id: card

    property ProfileSheet sheet
    /// The editor's rows, given the sheet.
    property Component rows: null

    objectName: "ebayDraftDefaultsSection"
    title: "eBay Draft Defaults"
    expanded: sheet !== null && sheet.isEbayDraftDefaultsExpanded
    onToggleRequested: sheet.isEbayDraftDefaultsExpanded = !sheet.isEbayDraftDefaultsExpanded

    content: Component {
        Column {
            spacing: 8
            Text {
                objectName: "ebayDraftDefaultsMode"
                width: parent.width
                text: card.sheet && card.sheet.draftDefaultsFrame.usesLegacyTrading
                      ? "This account lists with legacy Trading shipping and return fields."
                      : "This account lists with its eBay business policies."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppFonts.font(AppFonts.regular, 11)
                color: AppPalette.mutedInk
            }
            Loader {
                objectName: "ebayDraftDefaultsRows"
                width: parent.width
                active: card.rows !== null
                visible: active
                sourceComponent: card.rows
            }
        }
    }
}
