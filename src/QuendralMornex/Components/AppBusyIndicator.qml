import QtQuick
import QuendralMornex

// The application's small busy indicator, for buttons, overlays and
// placeholders, in place of Qt's stock one, which Qt draws grey in its own
// style: a faint ring with an accent arc turning on it, in step with every
// other indicator on screen (the angle is read from the one clock on every
// frame, as the large drawn indicator reads it). Stopped, it draws nothing
// and keeps its room, as the stock one did; it turns only while it is running
// and shown, so one left on a screen out of view draws no frames.
Item {
    id: indicator

    property bool running: true
    readonly property real diameter: Math.max(0, Math.min(width, height))
    readonly property real lineWidth: Math.max(1.5, diameter * 0.14)
    property real angle: ActivityIndicatorClock.rotationDegrees()

    implicitWidth: 20
    implicitHeight: 20
    Accessible.role: Accessible.Animation
    Accessible.name: "Loading"

    FrameAnimation {
        running: indicator.running && indicator.visible
        onTriggered: indicator.angle = ActivityIndicatorClock.rotationDegrees()
    }

    Rectangle {
        objectName: "busyIndicatorTrack"
        visible: indicator.running
        anchors.centerIn: parent
        width: indicator.diameter
        height: width
        radius: width / 2
        color: "transparent"
        border.width: indicator.lineWidth
        border.color: AppPalette.withOpacity(AppPalette.ink, 0.12)
    }

    Canvas {
        id: arc
        objectName: "busyIndicatorArc"
        visible: indicator.running
        anchors.centerIn: parent
        width: indicator.diameter
        height: width
        rotation: indicator.angle
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const centre = width / 2
            const radius = Math.max(0, centre - indicator.lineWidth / 2)
            ctx.lineWidth = indicator.lineWidth
            ctx.lineCap = "round"
            ctx.strokeStyle = AppPalette.accent
            ctx.beginPath()
            ctx.arc(centre, centre, radius, -Math.PI / 2, Math.PI / 6, false)
            ctx.stroke()
        }
        onWidthChanged: requestPaint()
    }
}
