import QtQuick
import QuendralMornex

// CardShadow's two layers for a card whose fill stands for them where it
// covers them: the card draws its colours as `seenOver` gives them, and the
// layers are drawn only where they show past its edges, so a list's cards are
// not drawn three times over where the processor draws every pixel. It fills
// the card it lies under and reaches past its edges on purpose.
Item {
    id: shadow

    property real radius: 12
    property real verticalOffset: 3
    property color color: AppPalette.shadow

    readonly property color outerColor: AppPalette.withOpacity(shadow.color, 0.16)
    readonly property color innerColor: AppPalette.withOpacity(shadow.color, 0.24)

    /// What `fill` shows over both layers.
    function seenOver(fill) {
        return AppPalette.over(fill, AppPalette.over(innerColor, outerColor))
    }

    CardShadowLayer {
        anchors.fill: parent
        cornerRadius: shadow.radius
        spread: 1
        verticalOffset: shadow.verticalOffset
        color: shadow.outerColor
    }
    CardShadowLayer {
        anchors.fill: parent
        cornerRadius: shadow.radius
        verticalOffset: shadow.verticalOffset
        color: shadow.innerColor
    }
}
