import QtQuick
import QuendralMornex

// The "eBay" card of the profile sheet: the environment's credentials, the
// OAuth sign-in and the seller workspaces. The connection draws from the
// sheet's `ebayConnection` backend; the workspace cards from the sheet.
ProfileSectionCard {
    id: card

    property ProfileSheet sheet

    title: "eBay"
    expanded: sheet !== null && sheet.isEbaySectionExpanded
    onToggleRequested: sheet.isEbaySectionExpanded = !sheet.isEbaySectionExpanded
    content: Component {
        SellerWorkspaceCardList {
            objectName: "sellerWorkspaceCardList"
            model: card.sheet ? card.sheet.sellerWorkspaceCards : null
        }
    }
}
