import QtQuick
import QuendralMornex

// The saved draft editor beside the list: the draft the list has selected,
// with its readiness, photos, editor sections and action bar.
Item {
    id: pane

    property ContentView contentView
    property var density: ViewDensities.mainWindow
}
