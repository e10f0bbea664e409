import QtQuick
import QtQuick.Controls
import QuendralMornex

// The left pane of the draft queue: the pool ribbon above the cards, or above
// "No Completed Groups" while no row of the run has a result. The list
// follows the rows with results, not the cards: while the cards are being
// prepared it is shown and fills in as they arrive.
Item {
    id: pane

    property DraftQueueWorkspace workspace
    property RunUsageRibbon usageRibbon
    property var density: ViewDensities.mainWindow

    DraftQueuePoolRibbon {
        id: ribbon
        objectName: "draftQueuePoolRibbon"
        width: parent.width
        workspace: pane.workspace
        usageRibbon: pane.usageRibbon
    }

    ModernEmptyState {
        objectName: "draftQueueEmptyState"
        visible: pane.workspace ? !pane.workspace.hasCompletedRows : true
        y: ribbon.height + 12
        width: parent.width
        height: Math.max(0, parent.height - y)
        title: "No Completed Groups"
        systemImage: "shippingbox"
        description: "Build drafts to generate listing-ready items."
        density: pane.density
    }

    AppListView {
        id: cards
        objectName: "draftQueueCardList"
        visible: pane.workspace ? pane.workspace.hasCompletedRows : false
        y: ribbon.height + 12
        width: parent.width
        height: Math.max(0, parent.height - y)
        clip: true
        spacing: 10
        topMargin: 4
        bottomMargin: 4
        reuseItems: true
        model: pane.workspace ? pane.workspace.entries : null
        ScrollBar.vertical: OverflowScrollBar {}

        delegate: PostRunListingCard {
            required property int index
            required property string rowId
            required titleText
            required priceText
            required runAtText
            required readinessKind
            required readinessText
            required publishQueueStatus
            required unsavedReason
            required property url imageUrl
            required imageRotationDegrees
            required isSelected
            required property bool isMarked
            required property bool isMarkable
            objectName: "postRunListingCard_" + index
            width: cards.width - 12
            imageURL: imageUrl
            isMarkedForBulkAction: isMarked
            showsMarkToggle: isMarkable
            density: pane.density
            onClicked: pane.workspace.selectRow(rowId)
            onToggleMarked: pane.workspace.toggleMarked(rowId)
        }
    }
}
