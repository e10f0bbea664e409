import QtQuick
import QuendralMornex

// A card of the account data sheet: a title above its content, or, when
// collapsible, a header row that opens and closes the content.
Rectangle {
    id: card

    property string title
    property bool collapsible: false
    property bool expanded: true
    signal toggled()
    default property alias content: body.data

    width: parent ? parent.width : 600
    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.72)
    border.color: Qt.rgba(0, 0, 0, 0.08)

    Column {
        id: column
        x: 12
        y: 12
        width: card.width - 24
        spacing: 8

        Item {
            width: parent.width
            height: titleText.implicitHeight + (card.collapsible ? 6 : 0)

            Text {
                id: titleText
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: card.title
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 15)
                color: AppPalette.ink
            }
            Text {
                visible: card.collapsible
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: AppSymbols.glyph(card.expanded ? "chevron.down" : "chevron.right")
                font: AppSymbols.font(16)
                color: AppPalette.mutedInk
            }
            MouseArea {
                objectName: card.objectName.length > 0 ? card.objectName + "Header" : ""
                anchors.fill: parent
                enabled: card.collapsible
                cursorShape: Qt.PointingHandCursor
                onClicked: card.toggled()
            }
        }

        Column {
            id: body
            width: parent.width
            spacing: 8
            visible: card.expanded
        }
    }
}
