import QtQuick
import QtQuick.Controls
import QuendralMornex

// The divider between groups of an AppMenu: a hairline in the palette's stroke.
MenuSeparator {
    topPadding: 4
    bottomPadding: 4
    leftPadding: 8
    rightPadding: 8

    contentItem: Rectangle {
        implicitWidth: 120
        implicitHeight: 1
        color: AppPalette.stroke
    }
}
