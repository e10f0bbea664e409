import QtQuick
import QuendralMornex

// A collapsible card of the profile sheet: a header row (title, the header
// detail, a chevron) that toggles the card wherever it is clicked, and the
// content, built only while the card is open. The inset form is the smaller
// card of the provider blocks inside a section. The card keeps no state: its
// owner holds `expanded` and answers `toggleRequested`.
Item {
    id: card

    property string title
    property bool expanded: false
    /// The smaller nested card.
    property bool inset: false
    /// What stands between the title and the chevron; none: nothing.
    property Component headerDetail: null
    /// The card's content, built while the card is open.
    property Component content: null

    signal toggleRequested()

    readonly property int padding: inset ? 12 : 14
    readonly property int spacing: inset ? 10 : 12

    implicitWidth: column.implicitWidth + 2 * padding
    implicitHeight: column.implicitHeight + 2 * padding

    Rectangle {
        anchors.fill: parent
        radius: card.inset ? 12 : 14
        color: Qt.rgba(1, 1, 1, card.inset ? 0.74 : 0.66)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, card.inset ? 0.88 : 0.86)
    }

    Column {
        id: column
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: card.spacing

        Item {
            id: header
            objectName: card.objectName + "Header"
            width: parent.width
            implicitHeight: Math.max(titleText.implicitHeight, detailLoader.height, chevron.implicitHeight)
            height: implicitHeight

            Text {
                id: titleText
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - detailLoader.width - chevron.width - 20)
                text: card.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppFonts.font(AppFonts.demiBold, card.inset ? 14 : 15)
                color: AppPalette.ink
            }
            Loader {
                id: detailLoader
                anchors.right: chevron.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: card.headerDetail
            }
            Text {
                id: chevron
                objectName: card.objectName + "Chevron"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: AppSymbols.glyph(card.expanded ? "chevron.down" : "chevron.right")
                font: AppSymbols.font(13)
                color: AppPalette.mutedInk
            }
            // The whole row is one hit area, the space between included.
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: card.toggleRequested()
            }
        }

        Loader {
            id: contentLoader
            objectName: card.objectName + "Content"
            width: parent.width
            active: card.expanded
            visible: active
            sourceComponent: card.content
            opacity: active ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.InOutQuad } }
        }
    }
}
