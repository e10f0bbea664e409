import QtQuick
import QuendralMornex

// CardShadow's two layers for a card whose fill stands for them where it
// covers them: the card draws its colours as `seenOver` gives them, and the
// layers are drawn only where they show past its edges, so a list's cards are
// not drawn three times over where the processor draws every pixel. It fills
// the card it lies under and reaches past its edges on purpose. Where the
// software scene graph draws, each layer is drawn whole by its stand-in and
// the card keeps its own colours over them.
Item {
    id: shadow

    property real radius: 12
    property real verticalOffset: 3
    property color color: AppPalette.shadow

    /// What `fill` shows over both layers.
    function seenOver(fill) {
        return AppPalette.over(fill, AppPalette.over(innerLayer.coveredColor, outerLayer.coveredColor))
    }

    CardShadowLayer {
        id: outerLayer
        anchors.fill: parent
        cornerRadius: shadow.radius
        spread: 1
        verticalOffset: shadow.verticalOffset
        color: AppPalette.withOpacity(shadow.color, 0.16)
    }
    CardShadowLayer {
        id: innerLayer
        anchors.fill: parent
        cornerRadius: shadow.radius
        verticalOffset: shadow.verticalOffset
        color: AppPalette.withOpacity(shadow.color, 0.24)
    }
}
