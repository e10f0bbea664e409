import QtQuick
import QtWebEngine
import QuendralMornex

// One web page inside a view. It follows the address its owner gives it and
// does not reload an address it already shows. The owner draws any
// background and placeholder around it.
Item {
    id: root

    property url url
    readonly property alias webView: web

    function follow() {
        if (PlatformContentViewAdapters.needsLoad(web.url, root.url))
            web.url = root.url
    }

    WebEngineView {
        id: web
        anchors.fill: parent
    }

    onUrlChanged: follow()
    Component.onCompleted: follow()
}
