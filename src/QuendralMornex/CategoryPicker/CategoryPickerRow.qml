import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// One row of the category picker: the title (a category path or a tree
// segment) as a button, a chevron for a branch, and a star for a category.
Item {
    id: row

    property string title
    property bool showsChevron: false
    property bool showsStar: false
    property bool isFavorited: false

    signal selected()
    signal starToggled()

    objectName: "categoryRow:" + title
    implicitWidth: 400
    implicitHeight: Math.max(label.implicitHeight + 20, 42)

    RowLayout {
        anchors.fill: parent
        spacing: 8

        AbstractButton {
            id: selectButton
            objectName: "categoryRowButton:" + row.title
            Layout.fillWidth: true
            Layout.fillHeight: true
            onClicked: row.selected()
            contentItem: RowLayout {
                spacing: 8
                Text {
                    id: label
                    Layout.fillWidth: true
                    text: row.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font: AppFonts.font(AppFonts.medium, 16)
                    color: AppPalette.ink
                }
                Text {
                    visible: row.showsChevron
                    text: AppSymbols.glyph("chevron.right")
                    font: AppSymbols.font(12)
                    color: AppPalette.mutedInk
                }
            }
        }

        AbstractButton {
            id: starButton
            objectName: "categoryStar:" + row.title
            visible: row.showsStar
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            hoverEnabled: true
            onClicked: row.starToggled()
            AppToolTip { shown: parent.hovered; text: row.isFavorited ? "Remove favorite" : "Save to favorites" }
            contentItem: Text {
                text: AppSymbols.glyph(row.isFavorited ? "star.fill" : "star")
                font: AppSymbols.font(14)
                color: row.isFavorited ? AppPalette.warning : AppPalette.mutedInk
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Qt.rgba(0, 0, 0, 0.08)
    }
}
