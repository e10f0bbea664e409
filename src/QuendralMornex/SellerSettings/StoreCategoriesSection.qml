import QtQuick
import QuendralMornex

// The store categories: a collapsible card titled with the count of every
// category, holding the tree as indented rows; a branch's header opens and
// closes its children.
AccountDataCard {
    id: section

    property StoreCategoryTreeModel categories

    title: categories ? categories.title : ""
    collapsible: true

    Text {
        objectName: "storeCategoriesEmptyText"
        visible: !section.categories || !section.categories.hasCategories
        width: parent ? parent.width : 0
        text: section.categories ? section.categories.emptyText : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.regular, 13)
        color: AppPalette.mutedInk
    }

    AppListView {
        objectName: "storeCategoryRows"
        visible: section.categories !== null && section.categories.hasCategories
        width: parent ? parent.width : 0
        height: contentHeight
        interactive: false
        spacing: 8
        model: section.categories

        delegate: Item {
            id: row
            required property int index
            required property string displayName
            required property string levelText
            required property int depth
            required property bool isLeaf
            required property bool isExpanded

            width: ListView.view ? ListView.view.width : 0
            height: rowCard.height

            // The guide line of the branch this row sits in.
            Rectangle {
                visible: row.depth > 0
                x: row.depth * 14 + 4
                width: 1
                height: parent.height + 8
                y: -8
                color: Qt.rgba(AppPalette.mutedInk.r, AppPalette.mutedInk.g, AppPalette.mutedInk.b, 0.22)
            }

            Rectangle {
                id: rowCard
                x: row.depth * 14 + (row.depth > 0 ? 12 : 0)
                width: parent.width - x
                height: rowContent.implicitHeight + 20
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.9)
                border.color: Qt.rgba(0, 0, 0, 0.07)

                Row {
                    id: rowContent
                    x: 10 + (row.isLeaf ? 18 : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - x - 10
                    spacing: 8

                    Text {
                        visible: !row.isLeaf
                        anchors.verticalCenter: parent.verticalCenter
                        text: AppSymbols.glyph(row.isExpanded ? "chevron.down" : "chevron.right")
                        font: AppSymbols.font(14)
                        color: AppPalette.mutedInk
                    }
                    Rectangle {
                        visible: row.isLeaf
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: Qt.rgba(AppPalette.mutedInk.r, AppPalette.mutedInk.g, AppPalette.mutedInk.b, 0.34)
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: rowContent.width - levelLabel.implicitWidth - 40
                        text: row.displayName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: AppFonts.font(AppFonts.demiBold, 14)
                        color: AppPalette.ink
                    }
                    Text {
                        id: levelLabel
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.levelText
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.regular, 11)
                        color: AppPalette.mutedInk
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !row.isLeaf
                    cursorShape: row.isLeaf ? Qt.ArrowCursor : Qt.PointingHandCursor
                    onClicked: section.categories.toggle(row.index)
                }
            }
        }
    }
}
