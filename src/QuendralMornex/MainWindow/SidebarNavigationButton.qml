import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// One workspace item of the sidebar: symbol, title and an optional count
// badge; the selected item sits on the green gradient in white.
AbstractButton {
    id: button

    property string title
    property string systemImage
    property string badgeText
    property bool hasBadge: false
    property bool isSelected: false

    hoverEnabled: true
    leftPadding: 12
    rightPadding: 12
    topPadding: 11
    bottomPadding: 11
    opacity: enabled ? 1 : 0.5
    Accessible.name: title

    contentItem: RowLayout {
        spacing: 10

        Text {
            Layout.preferredWidth: 18
            horizontalAlignment: Text.AlignHCenter
            text: AppSymbols.glyph(button.systemImage)
            font: AppSymbols.font(13)
            color: button.isSelected ? "white" : AppPalette.accent
        }
        Text {
            objectName: "sidebarItemTitle"
            Layout.fillWidth: true
            Layout.minimumWidth: 8
            text: button.title
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 13)
            color: button.isSelected ? "white" : AppPalette.ink
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.floor(13 * 0.88)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Rectangle {
            objectName: "sidebarItemBadge"
            visible: button.hasBadge
            implicitWidth: badgeLabel.implicitWidth + 16
            implicitHeight: badgeLabel.implicitHeight + 8
            radius: height / 2
            color: button.isSelected ? AppPalette.withOpacity("white", 0.2)
                                     : AppPalette.withOpacity(AppPalette.accent, 0.12)

            Text {
                id: badgeLabel
                objectName: "sidebarItemBadgeText"
                anchors.centerIn: parent
                text: button.badgeText
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 10)
                color: button.isSelected ? "white" : AppPalette.accent
            }
        }
    }

    background: RoundedBox {
        radius: 12
        fillStart: button.isSelected ? AppPalette.selectedStart : AppPalette.withOpacity(AppPalette.paper, 0.96)
        fillEnd: button.isSelected ? AppPalette.selectedEnd : AppPalette.surfaceSoft
        borderWidth: 1
        borderColor: button.isSelected ? AppPalette.withOpacity("white", 0.2) : AppPalette.line
    }
}
