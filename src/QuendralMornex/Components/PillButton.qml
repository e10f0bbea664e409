import QtQuick
import QtQuick.Controls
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
    // Its look has no hover state: a pill that takes no hover keeps Qt Quick
    // from walking down to it for the hover it delivers once a frame while
    // anything on screen changes. A pill with a tooltip takes hover itself.
    hoverEnabled: false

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

        // Primary and danger buttons cast a soft shadow while enabled (their
        // fills are opaque, so the shadow's copy of the fill does not show).
        // Only their styles make one: most pills on a screen cast none.
        Loader {
            anchors.fill: fill
            active: control.look.hasShadow
            sourceComponent: SoftShadow {
                cornerRadius: fill.radius
                visible: control.enabled
                radius: control.look.shadowRadius
                horizontalOffset: 0
                verticalOffset: control.look.shadowOffsetY
                color: control.look.shadowColor
            }
        }

        // The fill runs from the leading to the trailing end; it is drawn
        // without shader effects so that every scene graph backend shows it.
        Rectangle {
            id: fill
            anchors.fill: parent
            radius: control.look.cornerRadius
            border.width: 1
            border.color: control.look.stroke
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: control.look.fillStart }
                GradientStop { position: 1; color: control.look.fillEnd }
            }
        }
    }
}
