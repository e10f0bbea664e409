import QtQuick
import QuendralMornex

// The "eBay Draft Defaults" card of the profile sheet: the frame around the
// rows that edit the defaults new eBay drafts receive. The note over the rows
// says what publishing needs; its link opens the eBay account data sheet
// inside the profile sheet. The rows are the seller settings' editor
// (`rows`, given the sheet's editor); the frame decides the mode they show.
ProfileSectionCard {
    id: card

    property ProfileSheet sheet
    readonly property DraftDefaultsEditor editor: sheet ? sheet.draftDefaultsEditor : null
    /// The editor's rows.
    property Component rows: Component {
        EbayDraftDefaultsRows {
            editor: card.editor
        }
    }

    objectName: "ebayDraftDefaultsSection"
    title: "eBay Draft Defaults"
    expanded: sheet !== null && sheet.isEbayDraftDefaultsExpanded
    onToggleRequested: sheet.isEbayDraftDefaultsExpanded = !sheet.isEbayDraftDefaultsExpanded

    content: Component {
        Column {
            spacing: 10
            Text {
                objectName: "ebayDraftDefaultsNote"
                width: parent.width
                // Our own note: the only link is the sheet's account data link,
                // tinted by linkColor, which only styled text takes.
                text: card.editor ? card.editor.requirementNote : ""
                textFormat: Text.StyledText
                wrapMode: Text.Wrap
                font: AppFonts.font(AppFonts.regular, 11)
                color: AppPalette.mutedInk
                linkColor: AppPalette.accent
                onLinkActivated: link => card.editor.openNoteLink(link)

                HoverHandler {
                    cursorShape: parent.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
            }
            Loader {
                objectName: "ebayDraftDefaultsRows"
                width: parent.width
                active: card.rows !== null && card.editor !== null
                visible: active
                sourceComponent: card.rows
            }
        }
    }
}
