import QtQuick
import QuendralMornex

// The one screen `mainScreenMode` names. The two workflows share the run
// workspace. A screen made at its first show comes up whole, over several
// frames: until then the screen before it stays up, taking no input, and the
// hero bar keeps its title (`isMakingRequestedScreen`), so that no frame
// shows the new title over an empty pane.
Item {
    id: content

    property WorkspaceNavigation navigation
    property ContentView contentView
    property var density: ViewDensities.mainWindow
    readonly property bool showsRunWorkspace: navigation ? navigation.isWorkflowOnScreen : true

    /// The screen `mode` names.
    function screenFor(mode) {
        switch (mode) {
        case ContentView.SellerActiveListings: return sellerListingsSlot
        case ContentView.PublishedHistory: return publishedSlot
        case ContentView.RunUsage: return aiUsageSlot
        case ContentView.Drafts: return savedDraftsSlot
        default: return runWorkspace
        }
    }
    /// The screen asked for, and the one the window puts up.
    readonly property Item requestedScreen: screenFor(contentView ? contentView.mainScreenMode : ContentView.DraftBuilder)
    property Item displayedScreen: runWorkspace
    readonly property bool requestedScreenMade: requestedScreen === runWorkspace || requestedScreen.made
    /// Whether the screen asked for is still being made, read from the view
    /// as it stands now: the readers told of a change before this item is
    /// (the hero bar's title) ask it too.
    function isMakingRequestedScreen() {
        const screen = screenFor(contentView ? contentView.mainScreenMode : ContentView.DraftBuilder)
        return screen !== runWorkspace && !screen.made
    }
    function displayRequestedScreen() {
        if (!isMakingRequestedScreen())
            displayedScreen = screenFor(contentView ? contentView.mainScreenMode : ContentView.DraftBuilder)
    }
    onRequestedScreenChanged: displayRequestedScreen()
    onRequestedScreenMadeChanged: displayRequestedScreen()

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
        id: runWorkspace
        objectName: "runWorkspace"
        anchors.fill: parent
        visible: content.displayedScreen === runWorkspace
        enabled: content.showsRunWorkspace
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
        id: sellerListingsSlot
        objectName: "sellerListingsWorkspace"
        anchors.fill: parent
        displayed: content.displayedScreen === sellerListingsSlot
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
        id: publishedSlot
        objectName: "publishedDraftsWorkspace"
        anchors.fill: parent
        displayed: content.displayedScreen === publishedSlot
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
        id: aiUsageSlot
        objectName: "aiUsageWorkspace"
        anchors.fill: parent
        displayed: content.displayedScreen === aiUsageSlot
        shows: content.showsAIUsage
        screenSource: Qt.resolvedUrl("../AIUsage/AIUsageWorkspaceView.qml")
        screenProperties: ({
            workspace: content.contentView ? content.contentView.aiUsage : null,
            density: content.density
        })
    }

    // --- Saved drafts workspace (SavedDrafts/) ---
    readonly property bool showsSavedDrafts: contentView !== null && contentView.mainScreenMode === ContentView.Drafts
    // Made once its list is: the drafts' readiness is judged on workers after launch.
    readonly property SavedDraftsWorkspace savedDraftsWorkspace: contentView ? contentView.savedDrafts : null
    MainScreenSlot {
        id: savedDraftsSlot
        objectName: "savedDraftsWorkspace"
        anchors.fill: parent
        displayed: content.displayedScreen === savedDraftsSlot
        shows: content.showsSavedDrafts
        inputsReady: content.savedDraftsWorkspace === null || !content.savedDraftsWorkspace.listAwaitsReadiness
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
