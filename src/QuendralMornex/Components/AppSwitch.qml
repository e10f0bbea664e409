import QtQuick
import QtQuick.Controls
import QuendralMornex

// An on/off switch in the application's look: a rounded track, filled with
// the primary action's green when on and a pale groove when off, and a white
// knob that slides across. Plain rectangles only; while disabled it dims as
// the pill buttons do.
Switch {
    id: control

    padding: 2
    spacing: 8
    font: AppFonts.font(AppFonts.medium, 11)
    opacity: enabled ? 1 : 0.55

    indicator: Rectangle {
        id: track
        implicitWidth: 36
        implicitHeight: 20
        x: control.text ? control.leftPadding : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        radius: height / 2
        color: AppPalette.withOpacity(AppPalette.line, 0.9)
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.22)

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            visible: control.checked
            border.width: 1
            border.color: AppPalette.withOpacity(AppPalette.accent, 0.4)
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppPalette.primaryActionStart }
                GradientStop { position: 1; color: AppPalette.primaryActionEnd }
            }
        }

        Rectangle {
            objectName: "switchKnob"
            width: track.height - 4
            height: width
            radius: width / 2
            x: control.checked ? track.width - width - 2 : 2
            y: 2
            color: control.down ? AppPalette.soft : "white"
            border.width: 1
            border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.2)
            Behavior on x {
                enabled: !control.down
                NumberAnimation { duration: 120; easing.type: Easing.InOutQuad }
            }
        }
    }

    contentItem: Text {
        leftPadding: control.indicator ? control.indicator.width + control.spacing : 0
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: AppPalette.ink
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
