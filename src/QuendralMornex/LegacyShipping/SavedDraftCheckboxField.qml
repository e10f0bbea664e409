import QtQuick
import QtQuick.Controls
import QuendralMornex

// A tickable title for a yes/no setting. The whole row is the hit area, the
// empty space after the title included; the owner stores what `toggled` reports.
AbstractButton {
    id: checkbox

    property string title
    property bool isOn: false

    signal toggled(bool isOn)

    implicitHeight: Math.max(symbol.implicitHeight, label.implicitHeight)
    implicitWidth: symbol.implicitWidth + 8 + label.implicitWidth
    padding: 0
    focusPolicy: Qt.NoFocus
    onClicked: checkbox.toggled(!checkbox.isOn)

    contentItem: Item {
        Text {
            id: symbol
            objectName: "checkboxSymbol"
            anchors.verticalCenter: parent.verticalCenter
            text: AppSymbols.glyph(checkbox.isOn ? "checkmark.square.fill" : "square")
            font: AppSymbols.font(14)
            color: checkbox.isOn ? AppPalette.accent : AppPalette.mutedInk
        }
        Text {
            id: label
            anchors.left: symbol.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: checkbox.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppFonts.font(AppFonts.demiBold, 11)
            color: AppPalette.ink
        }
    }
    background: Item {}
}
