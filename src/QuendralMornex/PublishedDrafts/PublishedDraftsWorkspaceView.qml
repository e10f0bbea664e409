import QtQuick
import QtQuick.Controls
import QuendralMornex

// The published history on screen: the list pane (its ribbon above the cards,
// or above the empty state) and the detail column, side by side with a
// divider the seller can drag.
SplitView {
    id: workspaceView

    property PublishedDraftsWorkspace workspace
    property var density: ViewDensities.mainWindow

    orientation: Qt.Horizontal

    onVisibleChanged: if (visible && workspace) workspace.appeared()
    Component.onCompleted: if (visible && workspace) workspace.appeared()

    PanelCard {
        objectName: "publishedListPane"
        SplitView.minimumWidth: 300
        SplitView.preferredWidth: 340
        SplitView.maximumWidth: 470
        SplitView.fillHeight: true

        Column {
            anchors.fill: parent
            anchors.margins: workspaceView.density.sectionPadding
            spacing: 12

            PublishedDraftsListRibbon {
                id: ribbon
                objectName: "publishedListRibbon"
                width: parent.width
                workspace: workspaceView.workspace
            }

            // Made only while the list has nothing to show: a history that opens on its cards never makes it.
            Loader {
                active: workspaceView.workspace ? workspaceView.workspace.contentState !== PublishedDraftsWorkspace.List : true
                visible: active
                width: parent.width
                height: Math.max(0, parent.height - ribbon.height - parent.spacing)
                sourceComponent: ModernEmptyState {
                    objectName: "publishedListEmptyState"
                    title: workspaceView.workspace ? workspaceView.workspace.emptyTitle : ""
                    systemImage: workspaceView.workspace ? workspaceView.workspace.emptySymbol : "clock.arrow.trianglehead.counterclockwise.rotate.90"
                    description: workspaceView.workspace ? workspaceView.workspace.emptyDescription : ""
                    density: workspaceView.density
                }
            }

            AppListView {
                id: cards
                objectName: "publishedCardList"
                visible: workspaceView.workspace ? workspaceView.workspace.contentState === PublishedDraftsWorkspace.List : false
                width: parent.width
                height: Math.max(0, parent.height - ribbon.height - parent.spacing)
                clip: true
                spacing: 10
                topMargin: 4
                bottomMargin: 4
                reuseItems: true
                // No cards made beyond the shown ones: the first show makes what it shows, and
                // scrolling takes its cards from the pool.
                cacheBuffer: 0
                model: workspaceView.workspace ? workspaceView.workspace.listModel : null
                ScrollBar.vertical: OverflowScrollBar {}

                delegate: PublishedDraftCard {
                    id: cardDelegate
                    required property int index
                    required property string recordID
                    required property PublishedDraftCardModel cardModel
                    required property url photoURL
                    required property int photoRotationDegrees
                    required property bool selected
                    required property bool marked
                    objectName: "publishedCard_" + index
                    width: cards.width - 12
                    model: cardModel
                    imageURL: photoURL
                    imageRotationDegrees: photoRotationDegrees
                    density: workspaceView.density
                    isSelected: selected
                    showsMark: true
                    isMarkedForBulkAction: marked
                    onToggleMarked: workspaceView.workspace.toggleMarked(recordID)

                    // The mark at the trailing edge toggles itself; the rest of the card selects.
                    TapHandler {
                        onTapped: (eventPoint) => {
                            if (eventPoint.position.x < cardDelegate.width - 40)
                                workspaceView.workspace.selectRecord(cardDelegate.recordID)
                        }
                    }
                }
            }
        }
    }

    PanelCard {
        objectName: "publishedDetailColumn"
        SplitView.minimumWidth: 520
        SplitView.fillWidth: true
        SplitView.fillHeight: true

        PublishedDraftDetailPane {
            anchors.fill: parent
            anchors.margins: workspaceView.density.sectionPadding
            workspace: workspaceView.workspace
            density: workspaceView.density
        }
    }
}
