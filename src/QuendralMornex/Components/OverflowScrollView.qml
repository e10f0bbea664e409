import QtQuick
import QtQuick.Controls

// A scroll pane whose vertical bar is in sight whenever the pane holds more
// than it shows and gone when everything fits (see OverflowScrollBar), in a
// gutter of its own: while the bar shows, the pane's content stops short of
// it, so the bar never lies over a card's edge.
ScrollView {
    id: pane

    rightPadding: ScrollBar.vertical.visible ? ScrollBar.vertical.width + 2 : 0
    ScrollBar.vertical.policy: ScrollBar.AlwaysOn
    ScrollBar.vertical.visible: ScrollBar.vertical.size < 1
}
