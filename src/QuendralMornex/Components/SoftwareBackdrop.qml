import QtQuick
import QuendralMornex

// BackdropWash as the software scene graph draws it, which draws no custom
// geometry: the wash as a gradient, and each glow painted once, at a quarter
// of its size, and drawn stretched over the part of it the backdrop shows.
// The backdrop makes it and feeds it its own properties and glows.
Item {
    id: backdrop

    property color topColor: "white"
    property color bottomColor: "white"
    property var glows: []

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: backdrop.topColor }
            GradientStop { position: 1; color: backdrop.bottomColor }
        }
    }

    Repeater {
        model: backdrop.glows

        Canvas {
            id: glowCanvas

            // Typed where the Repeater sets it: compiled ahead of time, a var
            // bound to a RadialGlow property arrives as a script value the
            // property refuses, and the glow is never drawn.
            required property RadialGlow modelData
            readonly property RadialGlow glow: modelData
            // The glow's rectangle cut to the backdrop, on the grid of its
            // quarter-size pixels counted from the glow's own corner.
            readonly property real shownLeft: glow.x + 4 * Math.floor((Math.max(0, glow.x) - glow.x) / 4)
            readonly property real shownTop: glow.y + 4 * Math.floor((Math.max(0, glow.y) - glow.y) / 4)
            readonly property real shownRight: glow.x + 4 * Math.ceil((Math.min(backdrop.width, glow.x + glow.width) - glow.x) / 4)
            readonly property real shownBottom: glow.y + 4 * Math.ceil((Math.min(backdrop.height, glow.y + glow.height) - glow.y) / 4)
            // What the painting depends on: not where the glow lies, which
            // moves the canvas alone.
            readonly property var look: [glow.color, glow.innerRadius, glow.offsets, glow.opacities, glow.width,
                                         glow.height, shownLeft - glow.x, shownTop - glow.y, width, height]

            visible: shownRight > shownLeft && shownBottom > shownTop
            x: shownLeft
            y: shownTop
            width: Math.max(0, shownRight - shownLeft) / 4
            height: Math.max(0, shownBottom - shownTop) / 4
            scale: 4
            transformOrigin: Item.TopLeft
            onLookChanged: requestPaint()

            onPaint: {
                const context = getContext("2d")
                context.reset()
                const centreX = (glow.x + glow.width / 2 - shownLeft) / 4
                const centreY = (glow.y + glow.height / 2 - shownTop) / 4
                const outer = Math.min(glow.width, glow.height) / 8
                const inner = Math.min(Math.max(glow.innerRadius / 4, 0), outer)
                const gradient = context.createRadialGradient(centreX, centreY, inner, centreX, centreY, outer)
                const count = Math.min(glow.offsets.length, glow.opacities.length)
                for (let i = 0; i < count; ++i) {
                    gradient.addColorStop(Math.min(Math.max(glow.offsets[i], 0), 1),
                                          AppPalette.withOpacity(glow.color, glow.opacities[i]))
                }
                context.fillStyle = gradient
                context.fillRect(0, 0, width, height)
            }
        }
    }
}
