import QtQuick
import QuendralMornex

// One main screen that is not on screen at launch. Until the window has
// drawn, the window neither builds nor draws its thousands of items; once
// `prepares` is set, its view is made ahead while it is hidden, in steps
// between frames (an asynchronous Loader: the engine makes a few
// milliseconds of it at a time), so that its first show only reveals it. A
// show that comes before the view is made ahead makes the rest of it in
// that turn (so no frame shows it half made and nothing in it takes a click
// before it is complete). Once made, the view is kept.
Item {
    id: slot

    /// Whether the screen is the one on screen.
    property bool shows: false
    /// The screen's view, by its file (its types are loaded when it is first
    /// made, not before the window's first frame), and what it is made with.
    property url screenSource
    property var screenProperties: ({})
    /// Makes the view ahead, while it is hidden.
    property bool prepares: false
    /// The view once made, else null.
    readonly property alias view: loader.item
    /// Whether the view is made, ahead or for its first show.
    readonly property bool made: loader.status === Loader.Ready
    property bool started: false

    function make(ahead) {
        if (started) {
            // Setting a loading Loader synchronous completes what is left of it at once.
            if (!ahead && loader.status === Loader.Loading)
                loader.asynchronous = false
            return
        }
        started = true
        loader.asynchronous = ahead
        loader.setSource(slot.screenSource, slot.screenProperties)
    }

    visible: shows
    onShowsChanged: if (shows) make(false)
    onPreparesChanged: if (prepares) make(true)
    Component.onCompleted: {
        if (shows)
            make(false)
        else if (prepares)
            make(true)
    }

    Loader {
        id: loader
        anchors.fill: parent
    }
}
