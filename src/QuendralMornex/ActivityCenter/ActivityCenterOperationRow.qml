import QtQuick
import QtQuick.Layouts
import QuendralMornex

// One operation in the activity centre: its title, state and detail, and the
// buttons that apply to it. The texts come from the operation's owner and
// are shown verbatim.
Rectangle {
    id: row

    property ActivityCenter activityCenter: null
    property string operationID
    property string title
    property string statusText
    property string detail
    property bool needsAttention: false
    property bool hasLogPath: false
    property bool canCancel: false
    property bool canDismiss: false

    implicitHeight: content.implicitHeight + 20
    radius: 12
    color: AppPalette.surfaceSoft
    border.width: 1
    border.color: AppPalette.withOpacity(AppPalette.stroke, 0.65)

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 4

        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: AppFonts.font(AppFonts.demiBold, 12)
            color: AppPalette.ink
        }

        Text {
            Layout.fillWidth: true
            text: row.statusText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font: AppFonts.font(AppFonts.medium, 11)
            color: row.needsAttention ? AppPalette.danger : AppPalette.mutedInk
        }

        Text {
            Layout.fillWidth: true
            visible: row.detail !== ""
            text: row.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: AppFonts.font(AppFonts.regular, 11)
            color: AppPalette.mutedInk
        }

        Flow {
            Layout.fillWidth: true
            spacing: 6

            PillButton {
                objectName: "reveal_" + row.operationID
                text: "Show"
                pillStyle: AppButtonStyle.ghost
                onClicked: row.activityCenter.reveal(row.operationID)
            }
            PillButton {
                objectName: "openLog_" + row.operationID
                visible: row.hasLogPath
                text: "Open Log"
                pillStyle: AppButtonStyle.ghost
                onClicked: row.activityCenter.openLog(row.operationID)
            }
            PillButton {
                objectName: "cancel_" + row.operationID
                visible: row.canCancel
                text: "Stop"
                pillStyle: AppButtonStyle.danger
                onClicked: row.activityCenter.cancel(row.operationID)
            }
            PillButton {
                objectName: "dismiss_" + row.operationID
                visible: row.canDismiss
                text: "Dismiss"
                pillStyle: AppButtonStyle.secondary
                onClicked: row.activityCenter.dismiss(row.operationID)
            }
        }
    }
}
