import QtQuick
import QtQuick.Controls
import QuendralMornex

// The window's menu bar in the application's look: the menus' titles in the
// application's face on the backdrop's paper, a hairline below, and a soft
// accent fill with rounded corners behind the title whose menu is open. Its
// menus are AppMenus.
MenuBar {
    id: bar

    delegate: MenuBarItem {
        id: title

        topPadding: 5
        bottomPadding: 5
        leftPadding: 10
        rightPadding: 10
        font: AppFonts.font(AppFonts.medium, 12)

        contentItem: Text {
            text: title.text
            textFormat: Text.PlainText
            font: title.font
            color: AppPalette.ink
            verticalAlignment: Text.AlignVCenter
        }

        background: Rectangle {
            implicitWidth: 20
            implicitHeight: 20
            radius: 6
            color: AppPalette.withOpacity(AppPalette.accent, title.down ? 0.16 : 0.09)
            visible: title.down || title.highlighted
        }
    }

    background: Rectangle {
        implicitHeight: 20
        color: AppPalette.paper

        Rectangle {
            y: parent.height - height
            width: parent.width
            height: 1
            color: AppPalette.stroke
        }
    }
}
