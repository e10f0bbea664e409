import QtQuick
import QuendralMornex

// One main screen that is not on screen at launch. Until it first shows, the
// window neither builds nor draws its thousands of items, nor holds what they
// read. Its first show makes its view in steps between frames (an
// asynchronous Loader: the engine makes a few milliseconds of it at a time,
// so no turn of the UI thread is long), once what the view reads is ready
// (`inputsReady`), and the screen stays hidden until the view is whole: no
// frame shows it half made and nothing in it takes a click before it is
// complete. Once made, the view is kept.
Item {
    id: slot

    /// Whether the screen is the one asked for.
    property bool shows: false
    /// Whether the window puts it up: the screen asked for once it is made,
    /// and the one before it until then (which takes no input meanwhile).
    property bool displayed: shows
    /// The screen's view, by its file (its types are loaded when it is first
    /// made, not before the window's first frame), and what it is made with.
    property url screenSource
    property var screenProperties: ({})
    /// Whether what the view reads as it is made is held.
    property bool inputsReady: true
    /// The view once made, else null.
    readonly property alias view: loader.item
    /// Whether the view is made.
    readonly property bool made: loader.status === Loader.Ready
    /// The screen has been asked for once.
    property bool wanted: false
    property bool started: false
    readonly property bool canStart: wanted && inputsReady

    visible: displayed && made
    enabled: shows
    onShowsChanged: if (shows) wanted = true
    onCanStartChanged: {
        if (!canStart || started)
            return
        started = true
        loader.setSource(slot.screenSource, slot.screenProperties)
    }
    Component.onCompleted: if (shows) wanted = true

    Loader {
        id: loader
        anchors.fill: parent
        asynchronous: true
    }
}
