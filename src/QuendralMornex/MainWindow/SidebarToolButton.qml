import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// One tool item of the sidebar: it opens a sheet and has no selected look.
AbstractButton {
    id: button

    property string title
    property string systemImage

    hoverEnabled: true
    // As the navigation items: a tool that takes no click looks it.
    opacity: enabled ? 1 : 0.5
    leftPadding: 12
    rightPadding: 12
    topPadding: 9
    bottomPadding: 9
    Accessible.name: title

    contentItem: RowLayout {
        spacing: 10

        Text {
            Layout.preferredWidth: 18
            horizontalAlignment: Text.AlignHCenter
            text: AppSymbols.glyph(button.systemImage)
            font: AppSymbols.font(12)
            color: AppPalette.accent
        }
        Text {
            Layout.fillWidth: true
            text: button.title
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 12)
            color: AppPalette.ink
            elide: Text.ElideRight
        }
    }

    background: RoundedBox {
        radius: 10
        fillStart: AppPalette.withOpacity(AppPalette.paper, 0.96)
        fillEnd: AppPalette.surfaceSoft
        borderWidth: 1
        borderColor: AppPalette.stroke
    }
}
