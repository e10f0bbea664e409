import QtQuick

// CardShadowLayer as the software scene graph draws it, which draws no custom
// geometry: the layer whole, a plain rounded rectangle beneath the card, whose
// fill then keeps its own colours. The layer makes it and feeds it its own
// properties.
Item {
    id: layer

    property real cornerRadius: 0
    property real spread: 0
    property real verticalOffset: 0
    property color color: "transparent"

    anchors.fill: parent

    Rectangle {
        x: -layer.spread
        y: layer.verticalOffset - layer.spread
        width: layer.width + 2 * layer.spread
        height: layer.height + 2 * layer.spread
        radius: layer.cornerRadius + layer.spread
        color: layer.color
    }
}
