import QtQuick
import QuendralMornex

// The notice shown over a draft or listing editor while its Fill Blank
// Specifics runs: a 24 % dim layer over the space it is given, and a centred
// 280-point card with the activity indicator, the title and a message that
// wraps onto as many lines as it needs. It has no controls and swallows
// clicks, so the editor under it cannot be changed meanwhile.
Item {
    id: popup

    property string title
    property string message

    Rectangle {
        objectName: "fillProgressDim"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.24)
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }

    SoftShadow {
        anchors.fill: card
        cornerRadius: card.radius
        radius: 10
        horizontalOffset: 0
        verticalOffset: 4
        color: Qt.rgba(0, 0, 0, 0.12)
    }

    Rectangle {
        id: card
        objectName: "fillProgressCard"
        anchors.centerIn: parent
        width: 280
        height: column.implicitHeight + 36
        radius: 18
        color: Qt.rgba(1, 1, 1, 0.97)
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.accent, 0.20)

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 44
            spacing: 12

            HighContrastActivityIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 48
            }

            Text {
                objectName: "fillProgressTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: popup.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppFonts.font(AppFonts.demiBold, 14)
                color: AppPalette.ink
            }

            Text {
                objectName: "fillProgressMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: popup.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppFonts.font(AppFonts.medium, 11)
                color: AppPalette.withOpacity(AppPalette.ink, 0.78)
            }
        }
    }
}
