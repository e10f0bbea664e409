import QtQuick
import QuendralMornex

// CardShadow's two layers for a card whose fill stands for them where it
// covers them: the card draws its colours as `seenOver` gives them, and the
// layers are drawn only where they show past its edges, so a list's cards are
// not drawn three times over where the processor draws every pixel. It fills
// the card it lies under and reaches past its edges on purpose. The software
// scene graph draws no custom geometry: there the card keeps its own colours
// over CardShadow's plain layers.
Item {
    id: shadow

    property real radius: 12
    property real verticalOffset: 3
    property color color: AppPalette.shadow

    readonly property bool drawsInSoftware: GraphicsInfo.api === GraphicsInfo.Software
    readonly property color outerColor: AppPalette.withOpacity(shadow.color, 0.16)
    readonly property color innerColor: AppPalette.withOpacity(shadow.color, 0.24)

    /// What `fill` shows over both layers.
    function seenOver(fill) {
        return drawsInSoftware ? fill : AppPalette.over(fill, AppPalette.over(innerColor, outerColor))
    }

    CardShadowLayer {
        anchors.fill: parent
        visible: !shadow.drawsInSoftware
        cornerRadius: shadow.radius
        spread: 1
        verticalOffset: shadow.verticalOffset
        color: shadow.outerColor
    }
    CardShadowLayer {
        anchors.fill: parent
        visible: !shadow.drawsInSoftware
        cornerRadius: shadow.radius
        verticalOffset: shadow.verticalOffset
        color: shadow.innerColor
    }
    Loader {
        anchors.fill: parent
        active: shadow.drawsInSoftware
        sourceComponent: CardShadow {
            radius: shadow.radius
            verticalOffset: shadow.verticalOffset
            color: shadow.color
        }
    }
}
