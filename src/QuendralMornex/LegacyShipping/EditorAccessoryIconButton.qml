import QtQuick
import QtQuick.Controls
import QuendralMornex

// The small square icon button beside fields and in row headers (move up,
// move down, remove, edit). It has no hover or pressed look of its own; a
// disabled one fades as a plain button does.
AbstractButton {
    id: button

    property string systemImage
    property color tint: AppPalette.mutedInk

    implicitWidth: 24
    implicitHeight: 24
    padding: 0
    focusPolicy: Qt.NoFocus
    opacity: enabled ? 1 : 0.4

    contentItem: Text {
        text: AppSymbols.glyph(button.systemImage)
        font: AppSymbols.font(11)
        color: button.tint
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 7
        color: Qt.rgba(1, 1, 1, 0.72)
        border.width: 1
        border.color: AppPalette.withOpacity(button.tint, 0.18)
    }
}
