import QtQuick
import QuendralMornex

// The soft layered background behind the main window, the About window and the
// sheets: a vertical wash and two glows pinned to opposite corners.
Item {
    id: backdrop

    // The glows reach past a backdrop smaller than them.
    clip: true

    // The wash and its two glows as one opaque mesh, each vertex the colour
    // the glows blended over the wash give there: the cost of a flat fill,
    // where glows drawn over the wash were blended into every pixel they
    // reach at every frame, which a machine without a GPU pays in full.
    BackdropWash {
        objectName: "backdropWash"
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
}
