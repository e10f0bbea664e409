import QtQuick
import QuendralMornex

// A card's fill: drawn whole, or, while the window's backdrop draws its middle
// (BackdropPanelFill), as the band around that middle, the same shape cut to
// each side of the band (top, bottom, leading, trailing), so its rounded
// corners, its border and what lies beneath the band look as they did.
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

    // Top to bottom: the two ends are so close in colour that a diagonal run
    // (which a plain rectangle cannot draw) would look the same.
    Component {
        id: fill
        Rectangle {
            radius: shape.radius
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop { position: 0; color: shape.fillStart }
                GradientStop { position: 1; color: shape.fillEnd }
            }
        }
    }

    BackdropPanelFill {
        id: backdropFill
        anchors.fill: parent
        active: shape.liesOnBackdrop
        fillStart: shape.fillStart
        fillEnd: shape.fillEnd
        inset: shape.inset
    }

    Loader {
        anchors.fill: parent
        active: !backdropFill.drawnByBackdrop
        sourceComponent: fill
    }

    Repeater {
        model: backdropFill.drawnByBackdrop ? 4 : 0

        Item {
            required property int index
            // A little past the outline, where the edge's anti-aliasing
            // reaches into the next pixel.
            readonly property real past: 2
            x: index === 3 ? shape.width - shape.inset : -past
            y: index === 0 ? -past : index === 1 ? shape.height - shape.inset : shape.inset
            width: index < 2 ? shape.width + 2 * past : shape.inset + past
            height: index < 2 ? shape.inset + past : shape.height - 2 * shape.inset
            clip: true

            Loader {
                x: -parent.x
                y: -parent.y
                width: shape.width
                height: shape.height
                sourceComponent: fill
            }
        }
    }
}
