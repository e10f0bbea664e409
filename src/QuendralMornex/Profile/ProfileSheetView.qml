import QtQuick
import QtQuick.Controls
import QuendralMornex

// The profile sheet: the title block, the scrolling column of its sections
// (setup checklist, the seller's details, factory reset, AI providers, eBay connection with the
// seller workspaces, eBay draft defaults) and the footer below it, with the
// sheet's confirmations and alerts over it, and the blocking overlay while a
// workspace change waits for a draft save.
Item {
    id: view

    property ProfileSheet sheet

    implicitWidth: 720
    implicitHeight: 560

    AppBackdropView {
        anchors.fill: parent
    }

    Column {
        id: header
        x: 20
        y: 20
        width: view.width - 40
        spacing: 6
        Text {
            text: "Profile"
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 26)
            color: AppPalette.ink
        }
        Text {
            width: parent.width
            text: view.sheet ? view.sheet.subtitle : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.regular, 13)
            color: AppPalette.mutedInk
        }
    }

    PanelCard {
        id: panel
        anchors.top: header.bottom
        anchors.topMargin: 14
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: footer.top
        anchors.bottomMargin: 14
        shadowRadius: 0

        OverflowScrollView {
            id: scroller
            objectName: "profileSectionsScroller"
            anchors.fill: parent
            clip: true
            contentWidth: availableWidth

            Column {
                id: sections
                x: 18
                y: 18
                width: scroller.availableWidth - 36
                spacing: 12

                // What the seller looks at stays still when a section above it
                // changes height (the factory reset's note comes and goes with
                // every operation, a workspace change's wait among them): the
                // section at the top of the view keeps its place there.
                readonly property Flickable flickable: scroller.contentItem
                property Item anchorSection: null
                property real anchorOffset: 0
                function noteAnchor() {
                    const top = flickable.contentY - sections.y
                    let anchor = sections.children.length > 0 ? sections.children[0] : null
                    for (let index = 1; index < sections.children.length; ++index) {
                        if (sections.children[index].y > top)
                            break
                        anchor = sections.children[index]
                    }
                    sections.anchorSection = anchor
                    sections.anchorOffset = anchor ? anchor.y - top : 0
                }
                Connections {
                    target: sections.flickable
                    function onContentYChanged() { sections.noteAnchor() }
                }
                Connections {
                    target: sections.anchorSection
                    function onYChanged() {
                        const top = sections.anchorSection.y - sections.anchorOffset
                        sections.flickable.contentY = Math.max(0, top + sections.y)
                    }
                }

                SetupChecklistCard {
                    width: sections.width
                    sheet: view.sheet
                }
                ProfileDetailsSection {
                    width: sections.width
                    sheet: view.sheet
                }
                FactoryResetBlock {
                    objectName: "factoryResetBlock"
                    width: sections.width
                    sheet: view.sheet
                }
                AIProvidersSection {
                    objectName: "aiProvidersSection"
                    width: sections.width
                    sheet: view.sheet
                }
                EbayConnectionSection {
                    objectName: "ebayConnectionSection"
                    width: sections.width
                    sheet: view.sheet
                }
                EbayDraftDefaultsSection {
                    width: sections.width
                    sheet: view.sheet
                }
                Item { width: 1; height: 6 }
            }
        }
    }

    ProfileSheetFooter {
        id: footer
        objectName: "profileSheetFooter"
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        sheet: view.sheet
        // Waits with the sections under the wait's overlay, in their disabled look.
        enabled: !draftSaveOverlay.shown
    }

    AppDialog {
        objectName: "factoryResetConfirmation"
        title: "Clear All App Data and Start from Scratch?"
        message: view.sheet ? view.sheet.factoryResetConfirmationMessage : ""
        buttons: [{title: "Clear Everything", role: "destructive"}, {title: "Cancel", role: "cancel"}]
        shown: view.sheet !== null && view.sheet.showingFactoryResetConfirmation
        onButtonPressed: (index) => index === 0 ? view.sheet.confirmFactoryReset() : view.sheet.cancelFactoryReset()
        onCancelled: view.sheet.cancelFactoryReset()
    }
    AppDialog {
        objectName: "factoryResetFailureAlert"
        title: "Could Not Clear App Data"
        message: view.sheet ? view.sheet.factoryResetFailureMessage : ""
        buttons: [{title: "OK", role: "cancel"}]
        shown: view.sheet !== null && view.sheet.showingFactoryResetFailureAlert
        onButtonPressed: view.sheet.dismissFactoryResetFailureAlert()
        onCancelled: view.sheet.dismissFactoryResetFailureAlert()
    }
    AppDialog {
        objectName: "workspaceDeletionConfirmation"
        title: "Delete Seller Workspace?"
        message: view.sheet ? view.sheet.workspaceDeletionMessage : ""
        buttons: [{title: "Delete", role: "destructive"}, {title: "Cancel", role: "cancel"}]
        shown: view.sheet !== null && view.sheet.hasPendingWorkspaceDeletion
        onButtonPressed: (index) => index === 0 ? view.sheet.confirmSellerWorkspaceDeletion()
                                                : view.sheet.cancelSellerWorkspaceDeletion()
        onCancelled: view.sheet.cancelSellerWorkspaceDeletion()
    }

    // A seller workspace change waiting for a draft save still copying
    // photos: the sheet waits with the main window, and its Cancel stops the save.
    // It goes the moment the save ends, never beside the result told over the sheet.
    WorkspaceBlockingOverlay {
        id: draftSaveOverlay
        objectName: "profileSheetDraftSaveOverlay"
        anchors.fill: parent
        card: view.sheet ? view.sheet.draftSaveWaitCard : null
        readonly property bool shown: card !== null && card.isShown
        opacity: shown ? 1 : 0
        visible: opacity > 0 && (shown || !(card && card.leavesAtOnce))
        enabled: shown
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
    }
}
