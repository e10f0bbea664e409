import QtQuick
import QuendralMornex

// The one screen `mainScreenMode` names. The two workflows share the run
// workspace.
Item {
    id: content

    property WorkspaceNavigation navigation
    property ContentView contentView
    property var density: ViewDensities.mainWindow
    readonly property bool showsRunWorkspace: navigation ? navigation.isWorkflowOnScreen : true

    // The run setup's Continue: the workspace it leads to fades in.
    NumberAnimation {
        id: continueFade
        target: content
        property: "opacity"
        from: 0
        to: 1
        duration: 180
        easing.type: Easing.InOutQuad
    }
    Connections {
        target: content.contentView ? content.contentView.runSetupForm : null
        function onContinuingToWorkspace() { continueFade.restart() }
    }

    RunWorkspace {
        objectName: "runWorkspace"
        anchors.fill: parent
        visible: content.showsRunWorkspace
        navigation: content.navigation
        contentView: content.contentView
        density: content.density
    }

    // The other screens are made when they first show (MainScreenSlot), in
    // steps across frames: a launch builds and draws only the workspace on
    // screen.

    // --- Live eBay listings workspace (SellerListings/) ---
    // Until it first shows, the rows of the cached listings (tens of
    // thousands) are never made either: the view takes its workspace then.
    readonly property bool showsSellerListings: contentView
                                                ? contentView.mainScreenMode === ContentView.SellerActiveListings : false
    // Its rows, tens of thousands, are read on a worker and made before its view is.
    readonly property SellerListingsWorkspace sellerListings: contentView ? contentView.sellerListingsWorkspace : null
    MainScreenSlot {
        objectName: "sellerListingsWorkspace"
        anchors.fill: parent
        shows: content.showsSellerListings
        inputsReady: content.sellerListings === null || content.sellerListings.rowsMade
        onWantedChanged: if (wanted && content.sellerListings) content.sellerListings.prepareRows()
        screenSource: Qt.resolvedUrl("../SellerListings/SellerListingsWorkspaceView.qml")
        screenProperties: ({
            workspace: content.contentView ? content.contentView.sellerListingsWorkspace : null,
            density: content.density
        })
    }

    // --- Published history (PublishedDrafts/) ---
    readonly property bool showsPublishedHistory: contentView !== null
                                                  && contentView.mainScreenMode === ContentView.PublishedHistory
    MainScreenSlot {
        objectName: "publishedDraftsWorkspace"
        anchors.fill: parent
        shows: content.showsPublishedHistory
        screenSource: Qt.resolvedUrl("../PublishedDrafts/PublishedDraftsWorkspaceView.qml")
        screenProperties: ({
            workspace: content.contentView ? content.contentView.publishedDrafts : null,
            density: content.density
        })
    }

    // --- AI usage (AIUsage/) ---
    readonly property bool showsAIUsage: contentView !== null && contentView.mainScreenMode === ContentView.RunUsage
    MainScreenSlot {
        objectName: "aiUsageWorkspace"
        anchors.fill: parent
        shows: content.showsAIUsage
        screenSource: Qt.resolvedUrl("../AIUsage/AIUsageWorkspaceView.qml")
        screenProperties: ({
            workspace: content.contentView ? content.contentView.aiUsage : null,
            density: content.density
        })
    }

    // --- Saved drafts workspace (SavedDrafts/) ---
    readonly property bool showsSavedDrafts: contentView !== null && contentView.mainScreenMode === ContentView.Drafts
    MainScreenSlot {
        objectName: "savedDraftsWorkspace"
        anchors.fill: parent
        shows: content.showsSavedDrafts
        screenSource: Qt.resolvedUrl("../SavedDrafts/SavedDraftsWorkspaceView.qml")
        screenProperties: ({contentView: content.contentView, density: content.density})
    }

    // --- Fill Blank Specifics for saved and post-run drafts (SpecificsFill/) ---
    DraftSpecificsFillLayer {
        objectName: "draftSpecificsFillLayer"
        anchors.fill: parent
        fill: content.contentView ? content.contentView.draftSpecificsFill : null
    }
}
