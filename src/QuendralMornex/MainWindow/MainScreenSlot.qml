import QtQuick
import QuendralMornex

// One main screen that is not on screen at launch: its view is made the
// first time it shows, whole, in the same turn as the switch to it (so no
// frame shows it half made and nothing in it takes a click before it is
// complete), and kept from then on, as if it had been made at launch. Until
// then the window neither builds nor draws its thousands of items.
Item {
    id: slot

    /// Whether the screen is the one on screen.
    property bool shows: false
    /// The screen's view, by its file (its types are loaded when it first
    /// shows, not before the window's first frame), and what it is made with.
    property url screenSource
    property var screenProperties: ({})
    /// The view once made, else null.
    readonly property alias view: loader.item
    property bool shownOnce: false

    visible: shows
    onShowsChanged: if (shows) shownOnce = true
    onShownOnceChanged: loader.setSource(slot.screenSource, slot.screenProperties)
    Component.onCompleted: if (shows) shownOnce = true

    Loader {
        id: loader
        anchors.fill: parent
    }
}
