import QtQuick
import QuendralMornex

// A card's soft shadow as two plain rounded layers below it, the lower one a
// little wider: the look of a small drop shadow without its layer and shader
// effect, for cards a list makes by the dozen. It fills the card it lies under
// and reaches past its edges on purpose.
Item {
    id: shadow

    property real radius: 12
    property real verticalOffset: 3
    property color color: AppPalette.shadow

    Rectangle {
        x: -1
        y: shadow.verticalOffset - 1
        width: shadow.width + 2
        height: shadow.height + 2
        radius: shadow.radius + 1
        color: AppPalette.withOpacity(shadow.color, 0.16)
    }
    Rectangle {
        y: shadow.verticalOffset
        width: shadow.width
        height: shadow.height
        radius: shadow.radius
        color: AppPalette.withOpacity(shadow.color, 0.24)
    }
}
