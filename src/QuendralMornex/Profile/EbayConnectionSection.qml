import QtQuick
import QuendralMornex

// The "eBay OAuth 2.0" card of the profile sheet: the tool buttons, the
// shared callback addresses and the Live panel with its credentials, seller
// workspace cards, sign-in buttons and token status, drawn from the sheet's
// `ebayConnection` backend.
ProfileSectionCard {
    id: card

    property ProfileSheet sheet

    title: "eBay OAuth 2.0"
    expanded: sheet !== null && sheet.isEbaySectionExpanded
    onToggleRequested: sheet.isEbaySectionExpanded = !sheet.isEbaySectionExpanded
    content: Component {
        EbayConnectionSectionContent {
            connection: card.sheet ? card.sheet.ebayConnection : null
            workspaceCards: card.sheet ? card.sheet.sellerWorkspaceCards : null
        }
    }
}
