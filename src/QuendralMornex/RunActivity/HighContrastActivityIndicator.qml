import QtQuick
import QuendralMornex

// The application's own busy indicator: a tinted halo, a faint track ring, a
// gradient arc with a dot riding on it that turns once every 1.05 seconds,
// and a white centre with a sparkles symbol. The angle is read from the clock
// on every frame, so every indicator on screen turns in step. The halo
// reaches 6 points beyond the indicator's square without taking space.
Item {
    id: indicator

    property real size: 48
    readonly property var metrics: ActivityIndicatorClock.metrics(size)
    property real angle: ActivityIndicatorClock.rotationDegrees()

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Animation
    Accessible.name: "Loading"

    FrameAnimation {
        running: indicator.visible
        onTriggered: indicator.angle = ActivityIndicatorClock.rotationDegrees()
    }

    Rectangle {
        objectName: "activityIndicatorHalo"
        anchors.centerIn: parent
        width: indicator.metrics.haloDiameter
        height: width
        radius: width / 2
        color: AppPalette.withOpacity(AppPalette.accent, 0.10)
    }

    Rectangle {
        objectName: "activityIndicatorTrack"
        anchors.centerIn: parent
        // The stroke is centred on the ring: half of it lies outside the size.
        width: indicator.size + indicator.metrics.lineWidth
        height: width
        radius: width / 2
        color: "transparent"
        border.width: indicator.metrics.lineWidth
        border.color: AppPalette.withOpacity(AppPalette.ink, 0.14)
    }

    Item {
        id: turning
        objectName: "activityIndicatorArc"
        anchors.centerIn: parent
        width: indicator.size + indicator.metrics.dotDiameter + 12
        height: width
        rotation: indicator.angle

        Canvas {
            id: arc
            anchors.fill: parent
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                const centre = width / 2
                const radius = indicator.size / 2
                // Qt's conical gradient runs counter-clockwise: the stops are
                // mirrored to run clockwise from 3 o'clock.
                const gradient = ctx.createConicalGradient(centre, centre, 0)
                gradient.addColorStop(0, AppPalette.accentSoft)
                gradient.addColorStop(1 / 3, AppPalette.highlightC)
                gradient.addColorStop(2 / 3, AppPalette.accent)
                gradient.addColorStop(1, AppPalette.accentSoft)
                ctx.lineWidth = indicator.metrics.lineWidth
                ctx.lineCap = "round"
                ctx.strokeStyle = gradient
                ctx.beginPath()
                ctx.arc(centre, centre, radius, 2 * Math.PI * ActivityIndicatorClock.arcStartFraction(),
                        2 * Math.PI * ActivityIndicatorClock.arcEndFraction(), false)
                ctx.stroke()
                // The dot's soft accent glow, then the dot at 12 o'clock.
                const dotAngle = 2 * Math.PI * ActivityIndicatorClock.dotFraction()
                const dotX = centre + radius * Math.cos(dotAngle)
                const dotY = centre + radius * Math.sin(dotAngle)
                ctx.shadowColor = AppPalette.withOpacity(AppPalette.accent, 0.3)
                ctx.shadowBlur = 6
                ctx.fillStyle = AppPalette.ink
                ctx.beginPath()
                ctx.arc(dotX, dotY, indicator.metrics.dotDiameter / 2, 0, 2 * Math.PI, false)
                ctx.fill()
            }
            Connections {
                target: indicator
                function onSizeChanged() { arc.requestPaint() }
            }
        }
    }

    Rectangle {
        objectName: "activityIndicatorCentre"
        anchors.centerIn: parent
        width: indicator.metrics.centreDiscDiameter
        height: width
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.96)
    }

    Text {
        anchors.centerIn: parent
        text: AppSymbols.glyph("sparkles")
        font: AppSymbols.font(Math.max(1, indicator.metrics.symbolPointSize))
        color: AppPalette.accent
    }
}
