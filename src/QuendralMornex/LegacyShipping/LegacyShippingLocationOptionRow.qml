import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// One location of the picker's popover: a check box and the location's label
// across the whole row; a ticked row is tinted. A tap toggles the location.
AbstractButton {
    id: row

    property string label
    property bool isSelected: false

    implicitWidth: 360
    implicitHeight: content.implicitHeight + 12
    padding: 0
    focusPolicy: Qt.NoFocus
    hoverEnabled: true

    background: Rectangle {
        radius: 8
        color: row.isSelected ? AppPalette.withOpacity(AppPalette.accent, 0.1) : "white"
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.accent, row.isSelected ? 0.35 : 0.1)
    }

    contentItem: RowLayout {
        id: content
        spacing: 8

        Text {
            objectName: "optionCheckBox"
            Layout.leftMargin: 8
            Layout.preferredWidth: 20
            text: AppSymbols.glyph(row.isSelected ? "checkmark.square.fill" : "square")
            font: AppSymbols.font(16)
            color: row.isSelected ? AppPalette.accent : AppPalette.mutedInk
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            Layout.fillWidth: true
            Layout.rightMargin: 8
            text: row.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppFonts.font(AppFonts.medium, 12)
            color: AppPalette.ink
        }
    }
}
