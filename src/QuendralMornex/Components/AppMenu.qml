import QtQuick
import QtQuick.Controls
import QuendralMornex

// A pop-up menu in the application's look: a paper card with a thin stroke
// and a plain two-layer shadow (no layer or shader effect, so a window drawn
// in software pays only for two rectangles), its items in AppMenuItem's look.
// It is as wide as its widest item, so that no item is cut short (a Qt 6.4
// menu takes its background's width and elides longer items), at least
// `minimumWidth` wide (the field it opens from), and never wider than its
// window. Every item put in it is an AppMenuItem or an AppMenuSeparator.
Menu {
    id: menu

    property real minimumWidth: 0
    readonly property real widestItemWidth: {
        let widest = 0
        for (let index = 0; index < count; ++index) {
            const item = itemAt(index)
            if (item)
                widest = Math.max(widest, item.implicitWidth)
        }
        return widest
    }
    readonly property real windowWidth: parent && parent.Window.window ? parent.Window.window.width : 0

    width: {
        const wanted = Math.max(implicitWidth, minimumWidth, widestItemWidth + leftPadding + rightPadding)
        return windowWidth > 32 ? Math.min(wanted, windowWidth - 2 * margins) : wanted
    }
    padding: 5
    // Clear of the window's edges wherever it opens.
    margins: 8
    font: AppFonts.font(AppFonts.medium, 12)

    delegate: AppMenuItem {}

    background: Item {
        implicitWidth: 160
        implicitHeight: 20

        CardShadow {
            anchors.fill: parent
            radius: 10
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: AppPalette.paper
            border.width: 1
            border.color: AppPalette.stroke
        }
    }
}
