import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QuendralMornex

// The Active Listing Editor's body under its header: one scrolling column of
// the business-policy warning, the status panel (the last failure and the
// issues that block an update), the listing's photos, the draft editor's
// sections over the session's working snapshot with the listing's own
// category card, and the shipping editor of the listing's mode. While Fill
// Blank Specifics runs a progress popup lies over the column. The photo
// viewer opens as a window of its own over the editor. A tap anywhere in the
// column closes an open field dropdown.
Item {
    id: bodyView

    property ContentView contentView
    // The editor's backend; the body reads its state through the main view's.
    property var editor
    readonly property ActiveListingEditBody body: contentView ? contentView.activeListingEditBody : null
    // One width for the column: the cards take its whole width, however wide the window.
    readonly property real sectionWidth: FieldEditorRules.sectionWidth(scroller.availableWidth)
    readonly property real sectionContentWidth: FieldEditorRules.sectionContentWidth(sectionWidth)

    objectName: "activeListingEditBody"

    SavedDraftFieldEditorModel { id: fieldEditorModel }

    // The status panel comes and goes as the seller types (an issue, a weight
    // rounded up): the field typed in stays where it is.
    TypingPlaceKeeper {
        id: placeKeeper
        viewport: scroller.contentItem
        column: column
        space: statusPanel.visible ? statusPanel.height + column.spacing : 0
    }

    OverflowScrollView {
        id: scroller
        objectName: "activeListingEditScroll"
        anchors.fill: parent
        clip: true
        contentWidth: availableWidth

        Column {
            id: column
            objectName: "activeListingEditColumn"
            width: scroller.availableWidth
            spacing: 12
            topPadding: 4 + placeKeeper.heldSpace
            bottomPadding: 4

            ActiveListingPolicyWarningPanel {
                objectName: "activeListingPolicyWarning"
                visible: bodyView.body ? bodyView.body.hasWarning : false
                width: column.width
                body: bodyView.body
            }

            DraftWorkspaceRibbonShell {
                id: statusPanel
                objectName: "activeListingStatusPanel"
                visible: bodyView.body ? bodyView.body.showsStatusPanel : false
                width: column.width

                Column {
                    width: column.width - 20
                    spacing: 10

                    Text {
                        objectName: "activeListingFailureLine"
                        visible: bodyView.body ? bodyView.body.showsFailureLine : false
                        width: parent.width
                        text: bodyView.body ? bodyView.body.failureMessage : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: AppFonts.font(AppFonts.demiBold, 10)
                        color: AppPalette.danger
                    }
                    ActiveListingReadinessIssueCard {
                        objectName: "activeListingIssueCard"
                        visible: bodyView.body ? bodyView.body.showsIssueCard : false
                        width: parent.width
                        body: bodyView.body
                    }
                    Repeater {
                        model: bodyView.body ? bodyView.body.noteRows : []
                        delegate: Text {
                            required property int index
                            required property string modelData
                            objectName: "activeListingNote_" + index
                            width: column.width - 20
                            text: modelData
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: AppFonts.font(AppFonts.medium, 10)
                            color: AppPalette.mutedInk
                        }
                    }
                }
            }

            ListingPhotoGalleryView {
                objectName: "activeListingMediaCard"
                contentWidth: bodyView.sectionContentWidth
                gallery: bodyView.body ? bodyView.body.gallery : null
            }
            OnScreenLoader {
                viewport: scroller.contentItem
                estimatedHeight: 160
                sourceComponent: DraftTitleSectionCard {
                    objectName: "activeListingTitleCard"
                    section: bodyView.body ? bodyView.body.itemSections : null
                    contentWidth: bodyView.sectionContentWidth
                    editorModel: fieldEditorModel
                }
            }
            OnScreenLoader {
                viewport: scroller.contentItem
                estimatedHeight: 220
                sourceComponent: ActiveListingCategorySectionCard {
                    objectName: "activeListingCategoryCard"
                    section: bodyView.body ? bodyView.body.category : null
                    contentWidth: bodyView.sectionContentWidth
                    editorModel: fieldEditorModel
                }
            }
            OnScreenLoader {
                viewport: scroller.contentItem
                estimatedHeight: 160
                sourceComponent: DraftConditionSectionCard {
                    objectName: "activeListingConditionCard"
                    section: bodyView.body ? bodyView.body.itemSections : null
                    contentWidth: bodyView.sectionContentWidth
                    editorModel: fieldEditorModel
                }
            }
            OnScreenLoader {
                viewport: scroller.contentItem
                estimatedHeight: 600
                sourceComponent: DraftItemSpecificsSectionCard {
                    objectName: "activeListingItemSpecificsCard"
                    section: bodyView.body ? bodyView.body.itemSections : null
                    contentWidth: bodyView.sectionContentWidth
                    editorModel: fieldEditorModel
                    viewport: scroller.contentItem
                }
            }
            OnScreenLoader {
                viewport: scroller.contentItem
                estimatedHeight: 320
                sourceComponent: DraftDescriptionSectionCard {
                    objectName: "activeListingDescriptionCard"
                    section: bodyView.body ? bodyView.body.itemSections : null
                    contentWidth: bodyView.sectionContentWidth
                }
            }
            OnScreenLoader {
                viewport: scroller.contentItem
                estimatedHeight: 420
                sourceComponent: DraftPricingSectionCard {
                    objectName: "activeListingPricingCard"
                    contentWidth: bodyView.sectionContentWidth
                    section: bodyView.body ? bodyView.body.pricingSection : null
                    editorModel: fieldEditorModel
                }
            }
            OnScreenLoader {
                viewport: scroller.contentItem
                shown: bodyView.body ? !bodyView.body.isLegacyShipping : false
                estimatedHeight: 520
                sourceComponent: DraftShippingSectionCard {
                    objectName: "activeListingShippingCard"
                    contentWidth: bodyView.sectionContentWidth
                    section: bodyView.body ? bodyView.body.shippingSection : null
                    editorModel: fieldEditorModel
                }
            }
            OnScreenLoader {
                viewport: scroller.contentItem
                shown: bodyView.body ? bodyView.body.isLegacyShipping : false
                estimatedHeight: 520
                sourceComponent: LiveListingLegacyShippingCard {
                    objectName: "activeListingLegacyShippingCard"
                    contentWidth: bodyView.sectionContentWidth
                    section: bodyView.body ? bodyView.body.legacyShippingSection : null
                    fields: bodyView.body ? bodyView.body.legacyShippingFields : null
                    editorModel: fieldEditorModel
                }
            }
        }
    }

    ItemSpecificsFillProgressPopup {
        id: fillPopup
        objectName: "activeListingFillProgress"
        anchors.fill: parent
        title: bodyView.body ? bodyView.body.fillProgressTitle : ""
        message: bodyView.body ? bodyView.body.fillProgressMessage : ""
        readonly property bool shown: bodyView.body ? bodyView.body.isFilling : false
        opacity: shown ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
    }

    // The photo viewer over the editor, up while the gallery has it open.
    Loader {
        objectName: "activeListingPhotoViewerLoader"
        active: bodyView.body !== null && bodyView.body.gallery.isLightboxOpen
        sourceComponent: PhotoLightboxSheet {
            id: viewer
            model: bodyView.body.gallery.lightbox
            transientParent: bodyView.Window.window
            Component.onCompleted: SheetPlacement.showOver(viewer, bodyView.Window.window)
            onDismissed: Qt.callLater(bodyView.body.gallery.closeLightbox)
            onClosing: (close) => { if (close.accepted) Qt.callLater(bodyView.body.gallery.closeLightbox) }
        }
    }

    Component.onCompleted: fieldEditorModel.watchTaps(column)
}
