import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// One chosen location under the picker's field: its label and an "x"; the
// whole chip is the remove button.
AbstractButton {
    id: chip

    property string label

    implicitWidth: content.implicitWidth + 20
    implicitHeight: content.implicitHeight + 8
    padding: 0
    focusPolicy: Qt.NoFocus
    hoverEnabled: true

    background: Rectangle {
        radius: height / 2
        color: AppPalette.withOpacity(AppPalette.accent, chip.hovered ? 0.16 : 0.1)
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.accent, 0.3)
    }

    contentItem: Item {
        RowLayout {
            id: content
            anchors.centerIn: parent
            spacing: 4

            Text {
                text: chip.label
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: AppFonts.font(AppFonts.medium, 11)
                color: AppPalette.ink
            }
            Text {
                text: AppSymbols.glyph("xmark")
                font: AppSymbols.font(12)
                color: AppPalette.mutedInk
            }
        }
    }
}
