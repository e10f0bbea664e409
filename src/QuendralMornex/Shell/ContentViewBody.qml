import QtQuick
import QuendralMornex

// The main view. Its state lives in the C++ ContentView that the application
// hands in; the workspaces join it later.
Item {
    id: body

    required property ContentView contentView
    readonly property AppStore store: contentView ? contentView.store : null

    AppBackdropView {
        anchors.fill: parent
    }

    // Sheets and importers (t54c).
    WorkspaceImportersLayer { objectName: "workspaceImportersLayer"; anchors.fill: parent; importers: body.contentView ? body.contentView.importers : null }
    SheetRouterLayer { objectName: "sheetRouterLayer"; anchors.fill: parent; router: body.contentView ? body.contentView.sheets : null }
}
