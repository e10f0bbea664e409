import QtQuick

// RoundedBox as the software scene graph draws it, which draws no custom
// geometry: the Rectangle the box's triangles stand for, and a second one
// inset by the border for the hairline. The box makes it and feeds it its
// own properties.
Item {
    id: box

    property real radius: 0
    property color fillStart: "transparent"
    property color fillEnd: "transparent"
    property real borderWidth: 0
    property color borderColor: "transparent"
    property color hairlineColor: "transparent"

    anchors.fill: parent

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
