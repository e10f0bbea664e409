import QtQuick
import QtQuick.Controls

// A pop-up menu as wide as its widest item, so that no item is cut short: a
// Qt 6.4 menu takes its background's width (200) and elides longer items.
// It is at least `minimumWidth` wide (the field it opens from) and never
// wider than its window.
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
        return windowWidth > 32 ? Math.min(wanted, windowWidth - 16) : wanted
    }
}
