import QtQuick
import QtQuick.Controls
import QuendralMornex

// A symbol alone as a button, in the application's look, in place of Qt's
// ToolButton, which draws a grey square of its own style behind the symbol
// while it is hovered or pressed: here the symbol alone, in its tint, on a
// faint disc of that tint while it is held down.
AbstractButton {
    id: control

    property string symbol
    property real symbolSize: 14
    property color tint: AppPalette.accent

    implicitWidth: 24
    implicitHeight: 24
    padding: 0
    // Its look has no hover state, so it takes no hover (see PillButton).
    hoverEnabled: false

    contentItem: Text {
        text: control.symbol !== "" ? AppSymbols.glyph(control.symbol) : ""
        textFormat: Text.PlainText
        font: AppSymbols.font(control.symbolSize)
        color: control.tint
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        objectName: "appToolButtonPressed"
        radius: Math.min(width, height) / 2
        color: AppPalette.withOpacity(control.tint, 0.12)
        visible: control.down
    }
}
