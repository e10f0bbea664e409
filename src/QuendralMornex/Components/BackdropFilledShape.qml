import QtQuick
import QuendralMornex

// A card's fill: drawn whole, or, while the window's backdrop draws its middle
// (BackdropPanelFill), as the band around that middle, which the fill draws
// as one set of coloured triangles with the same rounded corners and smoothed
// edge, so what lies beneath the band looks as it did.
Item {
    id: shape

    /// The fill's corner radius.
    property real radius: 0
    /// Whether nothing but the backdrop and panels whose middles it draws lie
    /// beneath the card.
    property bool liesOnBackdrop: false
    /// The fill's colours at its top and bottom.
    property color fillStart
    property color fillEnd
    /// How far in from the edges the middle starts: past the rounded corners,
    /// the border and whatever lies beneath the card there (its shadow).
    property real inset: 0
    readonly property bool drawnByBackdrop: backdropFill.drawnByBackdrop

    BackdropPanelFill {
        id: backdropFill
        anchors.fill: parent
        active: shape.liesOnBackdrop
        radius: shape.radius
        fillStart: shape.fillStart
        fillEnd: shape.fillEnd
        inset: shape.inset
    }

    // Top to bottom: the two ends are so close in colour that a diagonal run
    // (which a plain rectangle cannot draw) would look the same.
    Loader {
        anchors.fill: parent
        active: !backdropFill.drawnByBackdrop
        sourceComponent: Rectangle {
            radius: shape.radius
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0; color: shape.fillStart }
                GradientStop { position: 1; color: shape.fillEnd }
            }
        }
    }
}
