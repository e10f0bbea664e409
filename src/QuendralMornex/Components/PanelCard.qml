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
    /// than over the backdrop's own pixels (see BackdropFilledShape).
    property bool liesOnBackdrop: false

    // The content's own size, when its first item has one.
    implicitWidth: contentLayer.children.length > 0 ? contentLayer.children[0].implicitWidth : 0
    implicitHeight: contentLayer.children.length > 0 ? contentLayer.children[0].implicitHeight : 0

    // The card's fill covers it all over: what lies beneath it is not drawn.
    SoftShadow {
        objectName: "panelCardShadow"
        cornerRadius: card.cornerRadius
        anchors.fill: parent
        radius: card.shadowRadius
        horizontalOffset: 0
        verticalOffset: card.shadowOffsetY
        color: card.shadowColor
        coveredByCard: true
    }

    // Drawn by itself, so every scene graph backend shows it; the shadow
    // lies under it.
    BackdropFilledShape {
        anchors.fill: parent
        liesOnBackdrop: card.liesOnBackdrop
        fillStart: card.fillStart
        fillEnd: card.fillEnd
        inset: Math.ceil(Math.max(card.cornerRadius, card.shadowRadius + Math.abs(card.shadowOffsetY))) + 1
        radius: card.cornerRadius
    }

    Item {
        id: contentLayer
        anchors.fill: parent
    }

    // The hairline border and the faint inner line just inside it, drawn as one.
    RoundedBox {
        objectName: "panelCardStroke"
        anchors.fill: parent
        radius: card.cornerRadius
        borderWidth: 1
        borderColor: AppPalette.stroke
        hairlineColor: AppPalette.withOpacity(AppPalette.forest2, 0.08)
    }
}
