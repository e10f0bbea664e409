import QtQuick
import QtQuick.Controls
import QuendralMornex

// The "AI Providers" card of the profile sheet: the chosen provider in its
// header, and inside the provider menu and one card per provider, drawn from
// the sheet's `aiProviders` backend.
ProfileSectionCard {
    id: card

    property ProfileSheet sheet
    readonly property AIProvidersBackend backend: sheet ? sheet.aiProviders : null

    title: "AI Providers"
    expanded: sheet !== null && sheet.isAIProvidersSectionExpanded
    onToggleRequested: sheet.isAIProvidersSectionExpanded = !sheet.isAIProvidersSectionExpanded
    headerDetail: Component {
        ProfileStatusCapsule {
            objectName: "selectedAIProviderCapsule"
            text: card.backend ? card.backend.selectedProviderLabel : ""
            tint: AppPalette.mutedInk
            HoverHandler { id: capsuleHover }
            AppToolTip { shown: card.backend !== null && capsuleHover.hovered; text: card.backend ? card.backend.activeProviderHelp : "" }
        }
    }
    content: Component {
        AIProvidersSectionContent {
            backend: card.backend
        }
    }
}
