import QtQuick
import QtQuick.Controls
import QuendralMornex

// A pull-down menu drawn as its label alone: the caption over the current
// value and a chevron. Choosing an item runs that item's own action.
Rectangle {
    id: control

    property string title
    property string value
    default property alias menuItems: menu.contentData
    /// For items made from a model (ModelMenuItems puts them in, in order).
    readonly property alias menu: menu

    implicitWidth: Math.max(caption.implicitWidth, valueText.implicitWidth + 8 + chevron.implicitWidth) + 20
    implicitHeight: caption.implicitHeight + 4 + Math.max(valueText.implicitHeight, chevron.implicitHeight) + 16
    radius: 10
    color: AppPalette.surfaceStrong
    border.width: 1
    border.color: AppPalette.stroke

    Column {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 4

        Text {
            id: caption
            text: control.title.toUpperCase()
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 9)
            color: AppPalette.mutedInk
            Component.onCompleted: font.letterSpacing = 0.7
        }

        Item {
            width: parent.width
            height: Math.max(valueText.implicitHeight, chevron.implicitHeight)

            Text {
                id: valueText
                objectName: "ribbonMenuValue"
                anchors.left: parent.left
                anchors.right: chevron.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: control.value
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 11)
                color: AppPalette.ink
                maximumLineCount: 1
                elide: Text.ElideRight
            }

            Text {
                id: chevron
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: AppSymbols.glyph("chevron.down.circle")
                textFormat: Text.PlainText
                font: AppSymbols.font(13)
                color: AppPalette.accent
            }
        }
    }

    TapHandler {
        onTapped: menu.popup(control, 0, control.height)
    }

    AppMenu {
        id: menu
    }
}
