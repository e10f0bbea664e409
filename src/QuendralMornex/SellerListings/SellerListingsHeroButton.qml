import QtQuick
import QuendralMornex

// One capsule button of the live listings hero: symbol and title on a capsule
// tinted by its palette role, filled with the tint when emphasized; drawn at
// 72 % while disabled.
Rectangle {
    id: button

    property string title
    property string systemImage
    property color tint: AppPalette.accent
    property bool isEmphasized: false
    property bool isEnabled: true
    signal pressed()

    readonly property color labelColor: !isEnabled ? AppPalette.withOpacity(AppPalette.mutedInk, 0.65)
                                                   : (isEmphasized ? "white" : tint)

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 12
    radius: height / 2
    opacity: isEnabled ? 1 : 0.72
    color: isEmphasized ? (isEnabled ? tint : AppPalette.surfaceSoft) : AppPalette.surfaceStrong
    border.width: 1
    border.color: isEmphasized ? (isEnabled ? AppPalette.withOpacity(tint, 0.28)
                                            : AppPalette.withOpacity(AppPalette.mutedInk, 0.16))
                               : AppPalette.withOpacity(tint, isEnabled ? 0.18 : 0.12)

    Row {
        id: label
        anchors.centerIn: parent
        spacing: 6

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: AppSymbols.glyph(button.systemImage)
            textFormat: Text.PlainText
            font: AppSymbols.font(11)
            color: button.labelColor
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.title
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 11)
            color: button.labelColor
            maximumLineCount: 1
        }
    }

    TapHandler {
        enabled: button.isEnabled
        onTapped: button.pressed()
    }
}
