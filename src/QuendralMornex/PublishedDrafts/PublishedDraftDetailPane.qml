import QtQuick
import QtQuick.Controls
import QuendralMornex

// The detail column of the published history: the action bar of the record
// shown and below it, scrolling, its archived photos and the four cards of
// what was published; or, with no record to show, an empty state. Another
// record starts again from the top.
Item {
    id: pane

    property PublishedDraftsWorkspace workspace
    property var density: ViewDensities.mainWindow
    readonly property PublishedDraftDetail detail: workspace ? workspace.detail : null
    readonly property bool hasRecord: detail ? detail.hasRecord : false
    // One width for the pane: the cards take its whole width, however wide the window.
    readonly property real sectionWidth: FieldEditorRules.sectionWidth(scroller.availableWidth)

    Column {
        id: emptyColumn
        anchors.fill: parent
        spacing: 12
        visible: !pane.hasRecord

        DraftWorkspaceRibbonShell {
            width: parent.width
            DraftWorkspaceRibbonHeader {
                width: parent.width
                title: "Published Listings"
                accessories: [
                    Component {
                        PublishedDraftRibbonBadge {
                            text: "No item selected"
                            systemImage: "sidebar.right"
                            tint: AppPalette.mutedInk
                        }
                    }
                ]
            }
        }
        ModernEmptyState {
            objectName: "publishedDetailEmptyState"
            width: parent.width
            height: Math.max(0, parent.height - y)
            title: pane.detail ? pane.detail.emptyTitle : ""
            systemImage: "sidebar.right"
            description: pane.detail ? pane.detail.emptyMessage : ""
            density: pane.density
        }
    }

    Column {
        id: recordColumn
        anchors.fill: parent
        spacing: 12
        visible: pane.hasRecord

        DraftWorkspaceRibbonShell {
            id: actionBar
            width: parent.width

            DraftWorkspaceRibbonHeader {
                width: parent.width
                title: pane.workspace ? pane.workspace.title : ""
            }
            Text {
                objectName: "publishedDetailTitle"
                width: parent.width
                text: pane.detail ? pane.detail.displayTitle : ""
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 11)
                color: AppPalette.mutedInk
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Row {
                spacing: 8
                RunActionBarButton {
                    objectName: "publishedDetailDuplicate"
                    pillStyle: AppButtonStyle.secondary
                    text: "Duplicate to Saved Draft"
                    symbol: "doc.on.doc"
                    onClicked: pane.workspace.duplicateShownRecord()
                }
                RunActionBarButton {
                    objectName: "publishedDetailViewListing"
                    pillStyle: AppButtonStyle.ghost
                    enabled: pane.detail ? pane.detail.canViewListing : false
                    text: "View Listing"
                    symbol: "arrow.up.right.square"
                    onClicked: pane.detail.viewListing()
                }
                RunActionBarButton {
                    objectName: "publishedDetailOpenUploadLog"
                    pillStyle: AppButtonStyle.ghost
                    enabled: pane.detail ? pane.detail.canOpenUploadLog : false
                    text: "Open Upload Log"
                    symbol: "doc.text.magnifyingglass"
                    onClicked: pane.detail.openUploadLog()
                }
            }
        }

        OverflowScrollView {
            id: scroller
            objectName: "publishedDetailScroll"
            width: parent.width
            height: Math.max(0, parent.height - actionBar.height - parent.spacing)
            clip: true
            contentWidth: availableWidth
            // The bar's gutter is kept whether the bar shows or not: a record's cards nearly always fill the
            // pane, and the bar coming as they do would narrow the pane and lay the description out again.
            rightPadding: ScrollBar.vertical.width + 2

            Column {
                width: scroller.availableWidth
                spacing: 12
                topPadding: 4
                bottomPadding: 4

                PublishedDraftPhotoGalleryView {
                    objectName: "publishedGallery"
                    width: pane.sectionWidth
                    gallery: pane.workspace ? pane.workspace.gallery : null
                }
                PublishedDraftSnapshotCard {
                    objectName: "publishedSnapshotCard"
                    width: pane.sectionWidth
                    title: "Listing Snapshot"
                    accent: AppPalette.accent
                    rows: pane.detail ? pane.detail.snapshotRows : null
                }
                PublishedDraftSnapshotCard {
                    objectName: "publishedItemSpecificsCard"
                    visible: pane.detail ? pane.detail.hasItemSpecifics : false
                    width: pane.sectionWidth
                    title: "Item Specifics"
                    accent: AppPalette.mutedInk
                    rows: pane.detail ? pane.detail.itemSpecificRows : null
                }
                ListingSectionShell {
                    objectName: "publishedDescriptionCard"
                    width: pane.sectionWidth
                    fillWidth: false
                    title: "Description"
                    accent: AppPalette.mutedInk
                    TextEdit {
                        objectName: "publishedDescriptionText"
                        width: FieldEditorRules.sectionContentWidth(pane.sectionWidth)
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        // Laid out once the pane has its width, never at none first.
                        text: pane.detail && width > 0 ? pane.detail.descriptionText : ""
                        font: AppFonts.font(AppFonts.regular, 11)
                        color: AppPalette.ink
                    }
                }
                PublishedDraftSnapshotCard {
                    objectName: "publishedListingCard"
                    width: pane.sectionWidth
                    title: "Published Listing"
                    accent: AppPalette.accent
                    rows: pane.detail ? pane.detail.listingRows : null
                    Text {
                        objectName: "publishedListingNotice"
                        visible: pane.detail ? !pane.detail.hasPublishEvent : false
                        text: pane.detail ? pane.detail.listingNotice : ""
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.medium, 10)
                        color: AppPalette.mutedInk
                    }
                }
            }
        }
    }

    Connections {
        target: pane.detail
        function onShownRecordChanged() { Qt.callLater(pane.scrollToTop) }
    }
    onHasRecordChanged: if (hasRecord) Qt.callLater(pane.scrollToTop)

    function scrollToTop() {
        if (scroller.contentItem) scroller.contentItem.contentY = 0
    }
}
