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
        // The activity centre's panel, in the root workspace's slot.
        activityCenter: ActivityCenterPanel { objectName: "activityCenterPanel"; activityCenter: body.contentView ? body.contentView.activityCenter : null }
    }

    // Sheets and importers (t54c).
    WorkspaceImportersLayer { objectName: "workspaceImportersLayer"; anchors.fill: parent; importers: body.contentView ? body.contentView.importers : null }
    SheetRouterLayer { objectName: "sheetRouterLayer"; anchors.fill: parent; router: body.contentView ? body.contentView.sheets : null }
}
