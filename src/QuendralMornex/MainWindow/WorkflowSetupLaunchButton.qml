import QtQuick
import QtQuick.Controls
import QuendralMornex

// A large landing button: the primary one on the green gradient in white,
// the other on paper in ink.
AbstractButton {
    id: button

    property string systemImage
    property bool isPrimary: false

    hoverEnabled: true
    leftPadding: 28
    rightPadding: 28
    topPadding: 18
    bottomPadding: 18
    implicitWidth: Math.max(280, implicitContentWidth + leftPadding + rightPadding)
    opacity: enabled ? 1 : 0.5
    scale: down ? 0.98 : 1
    Accessible.name: text

    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 8

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: AppSymbols.glyph(button.systemImage)
                font: AppSymbols.font(22)
                color: button.isPrimary ? "white" : AppPalette.ink
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 22)
                color: button.isPrimary ? "white" : AppPalette.ink
            }
        }
    }

    background: Item {
        SoftShadow {
            anchors.fill: fill
            cornerRadius: fill.radius
            radius: button.isPrimary ? 12 : 8
            horizontalOffset: 0
            verticalOffset: button.isPrimary ? 7 : 4
            color: button.isPrimary ? AppPalette.withOpacity(AppPalette.green, 0.2)
                                    : AppPalette.withOpacity(AppPalette.shadow, 0.55)
        }
        Rectangle {
            id: fill
            anchors.fill: parent
            radius: 12
            gradient: Gradient {
                orientation: Gradient.Vertical
                GradientStop {
                    position: 0
                    color: button.isPrimary ? AppPalette.primaryActionStart
                                            : AppPalette.withOpacity(AppPalette.paper, 0.96)
                }
                GradientStop {
                    position: 1
                    color: button.isPrimary ? AppPalette.primaryActionEnd : AppPalette.withOpacity("white", 0.86)
                }
            }
            border.width: 1
            border.color: button.isPrimary ? AppPalette.withOpacity("white", 0.16) : AppPalette.line
        }
    }
}
