import QtQuick
import QuendralMornex

// The main view. Its state lives in the C++ ContentView that the application
// hands in. The root workspace comes first; the dialogs, sheets and panels
// that other areas attach follow it, each in its own block below.
Item {
    id: body

    required property ContentView contentView
    readonly property AppStore store: contentView ? contentView.store : null

    // --- Root workspace: backdrop, sidebar, hero bar, main screen, overlays ---
    RootWorkspaceView {
        id: rootWorkspaceView
        objectName: "rootWorkspaceView"
        anchors.fill: parent
        contentView: body.contentView
        // The activity centre's panel, in the root workspace's slot. It is made
        // when the centre first shows and kept from then on (its scroll place
        // with it): until then every run's start and end would make and delete
        // its rows out of sight.
        activityCenter: Loader {
            readonly property bool shows: rootWorkspaceView.showsActivityCenter
            objectName: "activityCenterPanelLoader"
            active: false
            onShowsChanged: if (shows) active = true
            Component.onCompleted: if (shows) active = true
            sourceComponent: ActivityCenterPanel { objectName: "activityCenterPanel"; activityCenter: body.contentView ? body.contentView.activityCenter : null }
        }
        // Fill Blank Specifics: the draft photo choice (SpecificsFill/), in the root workspace's photo chooser slot.
        photoChooser: FillPhotoChoiceCard { objectName: "fillPhotoChoiceCard"; anchors.fill: parent; choice: body.contentView ? body.contentView.draftFillPhotoChoice : null }
    }

    // Around the workspace, innermost first: the photo importers, the
    // confirmations and alerts, the sheets.
    WorkspaceImportersLayer { objectName: "workspaceImportersLayer"; anchors.fill: parent; importers: body.contentView ? body.contentView.importers : null }
    WorkspaceDialogsLayer { anchors.fill: parent; dialogs: body.contentView ? body.contentView.dialogs : null }
    SheetRouterLayer { objectName: "sheetRouterLayer"; anchors.fill: parent; router: body.contentView ? body.contentView.sheets : null; contentView: body.contentView }
    // Run activity views: the run logs and run results sheets (RunActivity/).
    RunActivitySheetsLayer { objectName: "runActivitySheetsLayer"; anchors.fill: parent; contentView: body.contentView }
    // Draft workflows: the results export's save panel (DraftWorkflows/).
    DraftWorkflowsLayer { objectName: "draftWorkflowsLayer"; anchors.fill: parent; workflows: body.contentView ? body.contentView.draftWorkflows : null }
    // Change observation: the view is on screen.
    Item { Component.onCompleted: if (body.contentView) body.contentView.workspaceChanges.viewAppeared() }
}
