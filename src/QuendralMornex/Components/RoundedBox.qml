import QtQuick
import QuendralMornex

// A rounded rectangle with a top-to-bottom fill, a border and, when its colour
// is set, a one-pixel hairline just inside the border: a Rectangle, and a
// second one inset by the border for the hairline, drawn as one set of
// coloured triangles (RoundedBoxShape). A Rectangle cuts each rounded corner
// into slices across its whole width, and where the processor draws every
// pixel of every frame (Mesa's rasteriser) each slice costs that whole width
// again. The software scene graph draws no custom geometry: there it shows
// the Rectangles themselves.
RoundedBoxShape {
    id: box

    readonly property bool drawsInSoftware: GraphicsInfo.api === GraphicsInfo.Software

    Loader {
        anchors.fill: parent
        active: box.drawsInSoftware
        sourceComponent: Item {
            Rectangle {
                anchors.fill: parent
                radius: box.radius
                color: box.fillStart
                gradient: Qt.colorEqual(box.fillStart, box.fillEnd) ? undefined : fillGradient
                border.width: box.borderWidth
                border.color: box.borderColor

                Gradient {
                    id: fillGradient
                    orientation: Gradient.Vertical
                    GradientStop { position: 0; color: box.fillStart }
                    GradientStop { position: 1; color: box.fillEnd }
                }
            }
            Rectangle {
                visible: box.hairlineColor.a > 0
                anchors.fill: parent
                anchors.margins: box.borderWidth > 0 ? Math.max(box.borderWidth, 1) : 0
                radius: Math.max(0, box.radius - anchors.margins)
                color: "transparent"
                border.width: 1
                border.color: box.hairlineColor
            }
        }
    }
}
