import QtQuick
import QuendralMornex

// The raised panel every draft workspace pane opens with. The caller decides
// what goes inside (title, chips, filters, actions); the shell only stacks the
// children, leading-aligned and 10 points apart, and draws the panel, so every
// ribbon of the application looks the same. It takes no size of its own: it
// follows its content, or the width its parent gives it.
Item {
    id: shell

    default property alias content: stack.data
    /// Whether the panel lies on a panel whose fill the window's backdrop
    /// draws, with nothing between (see BackdropFilledShape):
    /// only where the panel beneath says so too.
    property bool liesOnBackdrop: false

    implicitWidth: stack.implicitWidth + 20
    implicitHeight: stack.implicitHeight + 20

    // The shadow is cast by the whole decorated panel, under it.
    SoftShadow {
        objectName: "ribbonShellShadow"
        cornerRadius: 12
        anchors.fill: decoratedPanel
        radius: 8
        horizontalOffset: 0
        verticalOffset: 4
        color: AppPalette.withOpacity(AppPalette.shadow, 0.65)
        // The panel's fill covers it all over: what lies beneath it is not drawn.
        coveredByCard: true
    }

    Item {
        id: decoratedPanel
        objectName: "ribbonShellPanel"
        anchors.fill: parent

        BackdropFilledShape {
            objectName: "ribbonShellFill"
            anchors.fill: parent
            liesOnBackdrop: shell.liesOnBackdrop
            fillStart: AppPalette.surfaceStrong
            fillEnd: AppPalette.surface
            // Past the corners and the shadow beneath the panel.
            inset: 13
            radius: 12
        }
        // The border and the hairline just inside it, drawn as one.
        RoundedBox {
            objectName: "ribbonShellBorder"
            anchors.fill: parent
            radius: 12
            borderWidth: 1
            borderColor: AppPalette.stroke
            hairlineColor: AppPalette.withOpacity(AppPalette.forest2, 0.08)
        }
    }

    Column {
        id: stack
        objectName: "ribbonShellStack"
        x: 10
        y: 10
        width: Math.max(0, shell.width - 20)
        spacing: 10
    }
}
