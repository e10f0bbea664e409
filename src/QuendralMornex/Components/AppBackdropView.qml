import QtQuick
import QuendralMornex

// The soft layered background behind the main window, the About window and the
// sheets: a vertical wash and two glows pinned to opposite corners.
Item {
    id: backdrop

    // The glows reach past a backdrop smaller than them.
    clip: true

    readonly property bool drawsInSoftware: GraphicsInfo.api === GraphicsInfo.Software

    Rectangle {
        visible: backdrop.drawsInSoftware
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: AppPalette.backgroundTop }
            GradientStop { position: 1; color: AppPalette.backgroundBottom }
        }
    }

    // The wash and its two glows as one opaque mesh, each vertex the colour
    // the glows blended over the wash give there: the cost of a flat fill,
    // where glows drawn over the wash were blended into every pixel they
    // reach at every frame, which a machine without a GPU pays in full.
    BackdropWash {
        objectName: "backdropWash"
        visible: !backdrop.drawsInSoftware
        anchors.fill: parent
        topColor: AppPalette.backgroundTop
        bottomColor: AppPalette.backgroundBottom
        glows: [
            RadialGlow {
                objectName: "topLeadingGlow"
                readonly property real reach: 720
                x: -reach
                y: -reach
                width: 2 * reach
                height: 2 * reach
                color: AppPalette.green
                offsets: [0, 0.5, 1]
                opacities: [0.12, 0.04, 0]
            },
            RadialGlow {
                objectName: "bottomTrailingGlow"
                readonly property real reach: 760
                x: backdrop.width - reach
                y: backdrop.height - reach
                width: 2 * reach
                height: 2 * reach
                color: AppPalette.forest
                innerRadius: 80
                offsets: [0, 1]
                opacities: [0.08, 0]
            }
        ]
    }

    // The software renderer draws no custom geometry: there each glow is
    // painted once, at a quarter of its size, and drawn stretched.
    Loader {
        active: backdrop.drawsInSoftware
        anchors.fill: parent
        sourceComponent: Item {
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
                x: parent.width - width
                y: parent.height - height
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
    }
}
