import QtQuick
import QtQuick.Controls
import QuendralMornex

// One eBay search results page inside the application, under a title and
// the search text.
Window {
    id: sheet

    property url url
    property string query

    signal dismissed()

    title: "eBay Search Preview"
    modality: Qt.WindowModal
    flags: Qt.Sheet
    width: 980
    height: 680
    minimumWidth: 980
    minimumHeight: 680

    function dismiss() {
        sheet.close()
        sheet.dismissed()
    }

    AppBackdropView {
        anchors.fill: parent
    }

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Item {
            width: parent.width
            height: Math.max(heading.implicitHeight, closeButton.implicitHeight)
            Text {
                id: heading
                anchors.verticalCenter: parent.verticalCenter
                text: "eBay Search Preview"
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 20)
                color: AppPalette.ink
            }
            PillButton {
                id: closeButton
                objectName: "searchPreviewCloseButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                pillStyle: AppButtonStyle.primary
                text: "Close"
                onClicked: sheet.dismiss()
            }
        }

        Text {
            objectName: "searchPreviewQuery"
            width: parent.width
            text: sheet.query
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 12)
            color: AppPalette.mutedInk
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Item {
            width: parent.width
            height: parent.height - y
            clip: true

            Rectangle {
                anchors.fill: parent
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.95)
            }
            Loader {
                anchors.fill: parent
                active: sheet.url.toString() !== ""
                sourceComponent: EmbeddedWebView {
                    url: sheet.url
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: "transparent"
                border.width: 1
                border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.22)
            }
        }
    }
}
