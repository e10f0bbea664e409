import QtQuick
import QuendralMornex

// The soft layered background behind the main window, the About window and the
// sheets: a vertical wash and two glows pinned to opposite corners.
Item {
    id: backdrop

    // The glows reach past a backdrop smaller than them.
    clip: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: AppPalette.backgroundTop }
            GradientStop { position: 1; color: AppPalette.backgroundBottom }
        }
    }

    // Each glow is painted once, at a quarter of its size, and drawn
    // stretched: it is smooth enough to look the same, and the backdrop holds
    // two small images and textures, not a window-sized pair painted again on
    // every resize.
    Canvas {
        id: topLeadingGlow
        readonly property real reach: 720
        width: reach / 4
        height: reach / 4
        scale: 4
        transformOrigin: Item.TopLeft

        onPaint: {
            const context = getContext("2d")
            context.reset()
            const green = AppPalette.green
            const glow = context.createRadialGradient(0, 0, 0, 0, 0, width)
            glow.addColorStop(0, AppPalette.withOpacity(green, 0.12))
            glow.addColorStop(0.5, AppPalette.withOpacity(green, 0.04))
            glow.addColorStop(1, AppPalette.withOpacity(green, 0))
            context.fillStyle = glow
            context.fillRect(0, 0, width, height)
        }
    }

    Canvas {
        id: bottomTrailingGlow
        readonly property real reach: 760
        x: backdrop.width - width
        y: backdrop.height - height
        width: reach / 4
        height: reach / 4
        scale: 4
        transformOrigin: Item.BottomRight

        onPaint: {
            const context = getContext("2d")
            context.reset()
            const forest = AppPalette.forest
            const glow = context.createRadialGradient(width, height, 80 / 4, width, height, width)
            glow.addColorStop(0, AppPalette.withOpacity(forest, 0.08))
            glow.addColorStop(1, AppPalette.withOpacity(forest, 0))
            context.fillStyle = glow
            context.fillRect(0, 0, width, height)
        }
    }
}
