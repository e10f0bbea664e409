import QtQuick
import QtQuick.Controls
import QuendralMornex

// A read-only callback page address, cut in the middle when too long, with
// a button that copies the whole address.
Column {
    id: field

    property string title
    property string url
    signal copyRequested(string url)

    spacing: 5

    ProfileFieldTitle {
        text: field.title
    }
    ProfileStyledField {
        width: field.width
        Item {
            implicitHeight: copyButton.height
            Text {
                objectName: "callbackURLText"
                anchors.left: parent.left
                anchors.right: copyButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: field.url
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                maximumLineCount: 1
                font: AppFonts.font(AppFonts.regular, 12)
                color: AppPalette.ink
            }
            AbstractButton {
                id: copyButton
                objectName: "copyCallbackURLButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 26
                height: 26
                hoverEnabled: true
                Accessible.name: "Copy"
                AppToolTip { shown: parent.hovered; text: "Copy URL" }
                background: Rectangle {
                    radius: 7
                    color: AppPalette.withOpacity(AppPalette.accent, 0.1)
                }
                contentItem: Text {
                    text: AppSymbols.glyph("doc.on.doc")
                    font: AppSymbols.font(14)
                    color: AppPalette.accent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: field.copyRequested(field.url)
            }
        }
    }
}
