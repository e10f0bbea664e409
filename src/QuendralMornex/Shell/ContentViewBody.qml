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

    // Change observation: the view is on screen.
    Item { Component.onCompleted: if (body.contentView) body.contentView.workspaceChanges.viewAppeared() }
}
