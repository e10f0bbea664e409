import QtQuick
import QtQuick.Controls
import QuendralMornex

// The saved drafts workspace on screen: the list pane (its ribbon above the
// cards, or above the empty state) and the saved draft editor, side by side
// with a divider the seller can drag.
SplitView {
    id: workspaceView

    property ContentView contentView
    readonly property SavedDraftsWorkspace workspace: contentView ? contentView.savedDrafts : null
    property var density: ViewDensities.mainWindow

    orientation: Qt.Horizontal

    onVisibleChanged: if (visible && workspace) workspace.appeared()
    Component.onCompleted: if (visible && workspace) workspace.appeared()

    PanelCard {
        id: listPane
        objectName: "savedDraftsListPane"
        liesOnBackdrop: true
        SplitView.minimumWidth: 300
        SplitView.preferredWidth: 340
        SplitView.maximumWidth: 470
        SplitView.fillHeight: true
        // The split view places its panes only in the first frame's layout,
        // after the screen is made: until then the pane takes the size it
        // will have, so that the list makes the cards it shows while the
        // screen is made, in the steps between frames, rather than all at
        // once in that layout. The split view's own sizes replace these.
        width: SplitView.preferredWidth
        height: workspaceView.height

        // Placed by bindings, not anchors, which apply only as each item
        // completes, after what it holds. The list and the empty state come
        // before the ribbon they lie under, and are drawn over it as they
        // were: an item made later completes earlier, and the list fills
        // itself as it completes, with its own size and the ribbon's height
        // as far as it is made already known.
        Item {
            id: listColumn
            readonly property real padding: workspaceView.density.sectionPadding
            x: padding
            y: padding
            width: Math.max(0, listPane.width - 2 * padding)
            height: Math.max(0, listPane.height - 2 * padding)
            readonly property real spacing: 12
            readonly property real listTop: ribbon.height + spacing

            ModernEmptyState {
                objectName: "savedDraftsEmptyState"
                z: 1
                visible: workspaceView.workspace ? workspaceView.workspace.contentState !== SavedDraftsWorkspace.List : true
                y: listColumn.listTop
                width: parent.width
                height: Math.max(0, parent.height - listColumn.listTop)
                title: workspaceView.workspace ? workspaceView.workspace.emptyTitle : ""
                systemImage: workspaceView.workspace ? workspaceView.workspace.emptySymbol : "doc.badge.plus"
                description: workspaceView.workspace ? workspaceView.workspace.emptyDescription : ""
                density: workspaceView.density
            }

            AppListView {
                id: cards
                objectName: "savedDraftsCardList"
                z: 1
                visible: workspaceView.workspace ? workspaceView.workspace.contentState === SavedDraftsWorkspace.List : false
                y: listColumn.listTop
                width: parent.width
                height: Math.max(0, parent.height - listColumn.listTop)
                clip: true
                spacing: 10
                topMargin: 4
                bottomMargin: 4
                reuseItems: true
                // No cards made beyond the shown ones: a search that brings a
                // whole page of new rows in at the top makes its cards before
                // the list lets go of those pushed down, so every card held
                // past the edge is one more made on that key. Scrolling takes
                // its cards from the pool instead.
                cacheBuffer: 0
                model: workspaceView.workspace ? workspaceView.workspace.listModel : null
                ScrollBar.vertical: OverflowScrollBar {}

                // Laid out as soon as its rows move, before the ribbon's new
                // height (a results badge that no longer fits beside the
                // title) resizes the list: a list view drops every card it
                // set aside whenever its size or place changes, and a search
                // laid out after that makes all its cards anew.
                Connections {
                    target: cards.model
                    function onDraftIDsChanged() { cards.forceLayout() }
                }
                // A search that brings a page in above the shown cards takes
                // out the cards it pushes down first, so it refills them
                // rather than making new ones: only from the top, where the
                // list keeps its place through that.
                Binding {
                    target: cards.model
                    property: "shownFromTop"
                    value: cards.atYBeginning
                    when: cards.model !== null
                }

                delegate: SavedDraftCard {
                    id: cardDelegate
                    required property int index
                    required property string draftID
                    required titleText
                    required priceText
                    required createdAtText
                    required readinessText
                    required property bool ready
                    required property url photoURL
                    required photoUnavailable
                    required property int photoRotationDegrees
                    required showsLegacyBadge
                    required property bool selected
                    required property bool marked
                    objectName: "savedDraftCard_" + index
                    width: cards.width - 12
                    isReady: ready
                    imageURL: photoURL
                    imageRotationDegrees: photoRotationDegrees
                    isSelected: selected
                    isMarkedForBulkAction: marked
                    onToggleMarked: workspaceView.workspace.toggleSavedDraftBulkSelection(draftID)
                    // A card made or handed another draft takes that draft's
                    // values before it shows: none of them fades in from the
                    // last draft's, nor from a step of the change that brought
                    // it (the list lays out as soon as its rows move, before
                    // the selection that follows them is told). Its selection
                    // fades again from the next change on.
                    animatesSelection: false
                    property bool pooled: false
                    function fadeSelectionFromNextChange() {
                        Qt.callLater(() => { if (!cardDelegate.pooled) cardDelegate.animatesSelection = true })
                    }
                    Component.onCompleted: fadeSelectionFromNextChange()
                    ListView.onPooled: {
                        pooled = true
                        animatesSelection = false
                    }
                    ListView.onReused: {
                        pooled = false
                        fadeSelectionFromNextChange()
                    }

                    // The checkbox at the trailing edge toggles the mark; the rest of the card selects.
                    TapHandler {
                        onTapped: (eventPoint) => {
                            if (eventPoint.position.x < cardDelegate.width - 40)
                                workspaceView.workspace.selectDraft(cardDelegate.draftID)
                        }
                    }
                }
            }

            SavedDraftsListRibbon {
                id: ribbon
                objectName: "savedDraftsListRibbon"
                width: parent.width
                workspace: workspaceView.workspace
            }
        }
    }

    PanelCard {
        objectName: "savedDraftsDetailColumn"
        liesOnBackdrop: true
        SplitView.minimumWidth: 520
        SplitView.fillWidth: true
        SplitView.fillHeight: true

        SavedDraftDetailPane {
            objectName: "savedDraftDetailPane"
            anchors.fill: parent
            anchors.margins: workspaceView.density.sectionPadding
            contentView: workspaceView.contentView
            density: workspaceView.density
        }
    }
}
