import QtQuick
import QuendralMornex

// The least blocking overlay: it dims and swallows input to the sheet beneath
// and shows the blocking lock's title, detail and progress with its one
// active control, the cancel button.
Rectangle {
    id: overlay

    property string title
    property string detail
    property string progress
    property string cancelLabel
    signal cancelRequested()

    color: Qt.rgba(0, 0, 0, 0.32)

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: (wheel) => wheel.accepted = true
    }

    Rectangle {
        anchors.centerIn: parent
        width: 420
        height: card.implicitHeight + 40
        radius: 16
        color: AppPalette.paper
        border.color: AppPalette.line

        Column {
            id: card
            anchors.centerIn: parent
            width: parent.width - 40
            spacing: 10

            Text {
                objectName: "blockingOverlayTitle"
                width: parent.width
                text: overlay.title
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: AppFonts.font(AppFonts.demiBold, 16)
                color: AppPalette.ink
            }
            Text {
                width: parent.width
                visible: text.length > 0
                text: overlay.detail
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font: AppFonts.font(AppFonts.regular, 13)
                color: AppPalette.mutedInk
            }
            Row {
                spacing: 8
                visible: overlay.progress.length > 0
                BusyIndicatorDot {}
                Text {
                    text: overlay.progress
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.medium, 13)
                    color: AppPalette.mutedInk
                }
            }
            PillButton {
                objectName: "blockingOverlayCancelButton"
                text: overlay.cancelLabel
                pillStyle: AppButtonStyle.secondary
                onClicked: overlay.cancelRequested()
            }
        }
    }

    component BusyIndicatorDot: Rectangle {
        width: 10
        height: 10
        radius: 5
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        color: AppPalette.mutedInk
        SequentialAnimation on opacity {
            loops: Animation.Infinite
            running: overlay.visible
            NumberAnimation { from: 1; to: 0.25; duration: 500 }
            NumberAnimation { from: 0.25; to: 1; duration: 500 }
        }
    }
}
