import QtQuick
import QuendralMornex

// The dashed accent outline drawn over a card while files or photos hover
// over it; nothing at all otherwise.
Canvas {
    id: highlight

    property bool active: false

    visible: active
    onActiveChanged: if (active) requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const context = getContext("2d")
        context.reset()
        const inset = 2
        const radius = 14
        const w = width - inset * 2
        const h = height - inset * 2
        context.strokeStyle = AppPalette.withOpacity(AppPalette.accent, 0.55)
        context.lineWidth = 2
        context.setLineDash([3.5, 2.5])
        context.beginPath()
        context.roundedRect(inset, inset, w, h, radius, radius)
        context.stroke()
    }
}
