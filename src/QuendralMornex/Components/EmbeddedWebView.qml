import QtQuick
import QuendralMornex

// One web page inside a view. It follows the address its owner gives it and
// does not reload an address it already shows. The owner draws any
// background and placeholder around it.
Item {
    id: root

    property url url
    /// The page's WebEngineView, made with this view.
    readonly property Item webView: engine.item

    function follow() {
        if (webView && PlatformContentViewAdapters.needsLoad(webView.url, root.url))
            webView.url = root.url
    }

    // Named by address, not by type, so that the web engine (tens of
    // megabytes of libraries) loads with the first web view that shows
    // instead of with the window's other views at launch.
    Loader {
        id: engine
        anchors.fill: parent
        source: "EmbeddedWebEngineView.qml"
        onLoaded: root.follow()
    }

    onUrlChanged: follow()
}
