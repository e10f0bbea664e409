import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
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
    /// Whether the record's column has been made: with the first record shown, then kept.
    property bool recordMade: false

    // The empty state is made only when there is no record to show: a history
    // that opens on a record never makes it.
    MadeWhenShownLoader {
        anchors.fill: parent
        visible: !pane.hasRecord
        sourceComponent: Column {
            spacing: 12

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
    }

    // The record's column is made with the first record shown, in the same
    // turn as before, and kept from then on: an empty history holds none of it.
    Loader {
        id: record
        objectName: "publishedRecordLoader"
        anchors.fill: parent
        active: pane.hasRecord || pane.recordMade
        visible: pane.hasRecord
        sourceComponent: Column {
            id: recordColumn
            spacing: 12

            // One width for the pane: the cards take its whole width, however wide the window.
            readonly property real sectionWidth: FieldEditorRules.sectionWidth(scroller.availableWidth)

            function scrollToTop() {
                if (scroller.contentItem) scroller.contentItem.contentY = 0
            }

            // Another record, or one shown again after none, starts from the top.
            readonly property bool shows: pane.hasRecord
            onShowsChanged: if (shows) Qt.callLater(recordColumn.scrollToTop)
            Connections {
                target: pane.detail
                function onShownRecordChanged() { Qt.callLater(recordColumn.scrollToTop) }
            }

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
                        width: recordColumn.sectionWidth
                        gallery: pane.workspace ? pane.workspace.gallery : null
                    }
                    PublishedDraftSnapshotCard {
                        objectName: "publishedSnapshotCard"
                        width: recordColumn.sectionWidth
                        title: "Listing Snapshot"
                        accent: AppPalette.accent
                        rows: pane.detail ? pane.detail.snapshotRows : null
                    }
                    PublishedDraftSnapshotCard {
                        objectName: "publishedItemSpecificsCard"
                        visible: pane.detail ? pane.detail.hasItemSpecifics : false
                        width: recordColumn.sectionWidth
                        title: "Item Specifics"
                        accent: AppPalette.mutedInk
                        rows: pane.detail ? pane.detail.itemSpecificRows : null
                    }
                    ListingSectionShell {
                        objectName: "publishedDescriptionCard"
                        width: recordColumn.sectionWidth
                        fillWidth: false
                        title: "Description"
                        accent: AppPalette.mutedInk
                        TextEdit {
                            objectName: "publishedDescriptionText"
                            // The card's own layout sizes it: a plain width would give way to the text's
                            // whole length on one line, past the card, laid out a second time at that.
                            Layout.preferredWidth: FieldEditorRules.sectionContentWidth(recordColumn.sectionWidth)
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
                        width: recordColumn.sectionWidth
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

            Component.onCompleted: pane.recordMade = true
        }
    }
}
