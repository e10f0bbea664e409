import QtQuick
import QuendralMornex

// The main view. Its state lives in the C++ ContentView; the workspaces join it later.
Item {
    id: body

    property AppStore store
    readonly property ContentView contentView: state

    ContentView {
        id: state
        store: body.store
    }

    AppBackdropView {
        anchors.fill: parent
    }
}
