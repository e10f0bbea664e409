import QtQuick
import QuendralMornex

// The "AI Providers" card of the profile sheet. The provider cards and key
// tests draw from the sheet's `aiProviders` backend.
ProfileSectionCard {
    id: card

    property ProfileSheet sheet

    title: "AI Providers"
    expanded: sheet !== null && sheet.isAIProvidersSectionExpanded
    onToggleRequested: sheet.isAIProvidersSectionExpanded = !sheet.isAIProvidersSectionExpanded
    content: Component {
        Text {
            text: "Provider keys are edited here."
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.regular, 11)
            color: AppPalette.mutedInk
        }
    }
}
