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
    // Without its backend (a sheet shown on its own) the card lists the workspaces only.
    content: card.sheet !== null && card.sheet.ebayConnection !== null ? connectionContent : workspacesOnly

    Component {
        id: connectionContent
        EbayConnectionSectionContent {
            connection: card.sheet.ebayConnection
            workspaceCards: card.sheet.sellerWorkspaceCards
        }
    }
    Component {
        id: workspacesOnly
        SellerWorkspaceCardList {
            objectName: "sellerWorkspaceCardList"
            model: card.sheet ? card.sheet.sellerWorkspaceCards : null
        }
    }
}
