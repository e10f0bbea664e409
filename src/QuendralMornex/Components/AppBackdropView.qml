import QtQuick
import QuendralMornex

// The soft layered background behind the main window, the About window and the
// sheets: a vertical wash and two glows pinned to opposite corners.
Item {
    id: backdrop

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: AppPalette.backgroundTop }
            GradientStop { position: 1; color: AppPalette.backgroundBottom }
        }
    }

    Canvas {
        id: glows
        anchors.fill: parent

        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        onPaint: {
            const context = getContext("2d")
            context.reset()
            const green = AppPalette.green
            const topLeading = context.createRadialGradient(0, 0, 0, 0, 0, 720)
            topLeading.addColorStop(0, AppPalette.withOpacity(green, 0.12))
            topLeading.addColorStop(0.5, AppPalette.withOpacity(green, 0.04))
            topLeading.addColorStop(1, AppPalette.withOpacity(green, 0))
            context.fillStyle = topLeading
            context.fillRect(0, 0, width, height)

            const forest = AppPalette.forest
            const bottomTrailing = context.createRadialGradient(width, height, 80, width, height, 760)
            bottomTrailing.addColorStop(0, AppPalette.withOpacity(forest, 0.08))
            bottomTrailing.addColorStop(1, AppPalette.withOpacity(forest, 0))
            context.fillStyle = bottomTrailing
            context.fillRect(0, 0, width, height)
        }
    }
}
