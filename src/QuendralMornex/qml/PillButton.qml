import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import QuendralMornex

// A button in one of the AppButtonStyle styles; its look for the enabled and
// pressed state comes from AppButtonStyle.
Button {
    id: control

    property int pillStyle: AppButtonStyle.secondary
    readonly property var look: AppButtonStyle.look(pillStyle, enabled, down)

    font: look.font
    leftPadding: look.horizontalPadding
    rightPadding: look.horizontalPadding
    topPadding: look.verticalPadding
    bottomPadding: look.verticalPadding
    leftInset: 0
    rightInset: 0
    topInset: 0
    bottomInset: 0
    scale: look.scale
    opacity: look.opacity
    hoverEnabled: true

    contentItem: Text {
        text: control.text
        textFormat: Text.PlainText
        font: control.font
        color: control.look.foreground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Item {
        implicitWidth: 24
        implicitHeight: 24

        Rectangle {
            id: shape
            anchors.fill: parent
            radius: control.look.cornerRadius
            visible: false
        }

        DropShadow {
            anchors.fill: fill
            source: fill
            visible: control.look.hasShadow
            radius: control.look.shadowRadius
            samples: 21
            horizontalOffset: 0
            verticalOffset: control.look.shadowOffsetY
            color: control.look.shadowColor
            transparentBorder: true
        }

        LinearGradient {
            id: fill
            anchors.fill: parent
            source: shape
            start: Qt.point(0, 0)
            end: Qt.point(width, height)
            gradient: Gradient {
                GradientStop { position: 0; color: control.look.fillStart }
                GradientStop { position: 1; color: control.look.fillEnd }
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: control.look.cornerRadius
            color: "transparent"
            border.width: 1
            border.color: control.look.stroke
        }
    }
}
