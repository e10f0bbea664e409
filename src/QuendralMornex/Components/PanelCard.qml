import QtQuick
import QuendralMornex

// The one card look of the application's panels: a rounded card with a
// diagonal gradient, a hairline border, a faint inner line and a soft shadow.
// It adds no padding and clips nothing: the content is laid out by its
// caller (anchors, margins) and whatever it draws in the corners stays
// visible. The sidebar and hero bar tune the fill's end, radius and shadow.
Item {
    id: card

    default property alias content: contentLayer.data
    property real cornerRadius: 14
    property color fillStart: AppPalette.surfaceStrong
    property color fillEnd: AppPalette.surface
    property color shadowColor: AppPalette.shadow
    property real shadowRadius: 12
    property real shadowOffsetY: 7
    /// Whether nothing but the window's backdrop lies beneath the card: the
    /// backdrop then draws the middle of its fill, which is drawn once rather
    /// than over the backdrop's own pixels (see BackdropPanelFill).
    property bool liesOnBackdrop: false

    // The content's own size, when its first item has one.
    implicitWidth: contentLayer.children.length > 0 ? contentLayer.children[0].implicitWidth : 0
    implicitHeight: contentLayer.children.length > 0 ? contentLayer.children[0].implicitHeight : 0

    SoftShadow {
        objectName: "panelCardShadow"
        cornerRadius: fill.radius
        anchors.fill: fill
        radius: card.shadowRadius
        horizontalOffset: 0
        verticalOffset: card.shadowOffsetY
        color: card.shadowColor
    }

    // Top to bottom: the two ends are so close in colour that a diagonal run
    // (which a plain rectangle cannot draw) would look the same.
    Gradient {
        id: fillGradient
        orientation: Gradient.Vertical
        GradientStop { position: 0; color: card.fillStart }
        GradientStop { position: 1; color: card.fillEnd }
    }

    BackdropPanelFill {
        id: backdropFill
        anchors.fill: parent
        active: card.liesOnBackdrop
        fillStart: card.fillStart
        fillEnd: card.fillEnd
        // Past the rounded corners and the part of the shadow beneath the
        // card, which the middle drawn by the backdrop leaves out.
        inset: Math.ceil(Math.max(card.cornerRadius, card.shadowRadius + Math.abs(card.shadowOffsetY))) + 1
    }

    // Drawn by itself, so every scene graph backend shows it; the shadow
    // lies under it.
    Rectangle {
        id: fill
        visible: !backdropFill.drawnByBackdrop
        anchors.fill: parent
        radius: card.cornerRadius
        gradient: fillGradient
    }

    // The band around the middle the backdrop draws: the whole fill, cut to
    // each side of the band (top, bottom, leading, trailing).
    Item {
        id: fillBand
        objectName: "panelCardFillBand"
        visible: backdropFill.drawnByBackdrop
        anchors.fill: parent
        readonly property real inset: backdropFill.inset

        Repeater {
            model: fillBand.visible ? 4 : 0
            Item {
                required property int index
                x: index === 3 ? card.width - fillBand.inset : 0
                y: index === 0 ? 0 : index === 1 ? card.height - fillBand.inset : fillBand.inset
                width: index < 2 ? card.width : fillBand.inset
                height: index < 2 ? fillBand.inset : card.height - 2 * fillBand.inset
                clip: true

                Rectangle {
                    x: -parent.x
                    y: -parent.y
                    width: card.width
                    height: card.height
                    radius: card.cornerRadius
                    gradient: fillGradient
                }
            }
        }
    }

    Item {
        id: contentLayer
        anchors.fill: parent
    }

    Rectangle {
        objectName: "panelCardStroke"
        anchors.fill: parent
        radius: card.cornerRadius
        color: "transparent"
        border.width: 1
        border.color: AppPalette.stroke
    }

    Rectangle {
        objectName: "panelCardHighlight"
        anchors.fill: parent
        anchors.margins: 1
        radius: Math.max(0, card.cornerRadius - 1)
        color: "transparent"
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.forest2, 0.08)
    }
}
