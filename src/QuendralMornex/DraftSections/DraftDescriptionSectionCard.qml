import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The listing editor's "Description" card: one multi-line editor with its
// placeholder, its limit (4000 characters in the draft editors) and the
// counter that turns ink at 90 % and accent at the limit.
ListingSectionShell {
    id: card

    property DraftItemSections section
    // The width of the card's rows; the field frames stack their titles below 657.5.
    property real contentWidth: 720

    title: "Description"
    subtitle: ""
    accent: AppPalette.mutedInk
    fillWidth: false

    AdaptiveDraftFieldLayout {
        objectName: "descriptionFrame"
        // The card's column lays the frame out at its preferred width, not at
        // its own width (its implicit width is the side-by-side one).
        Layout.preferredWidth: card.contentWidth
        title: "Description"
        boxSize: FieldEditorRules.ExtraWide

        LimitedDescriptionEditor {
            objectName: "descriptionEditor"
            text: card.section ? card.section.description : ""
            placeholder: "Add condition notes and listing details..."
            maxLength: card.section ? card.section.descriptionMaxLength : 4000
            refusal: card.section ? card.section.descriptionRefusal : ""
            onValueEdited: value => card.section.description = value
        }
    }
}
