import QtQuick
import QtQuick.Layouts
import QuendralMornex

// One operation in the activity centre: its kind's icon on a disc, its title
// and status word, its progress label and detail, and the buttons that apply
// to it (go to its place, open its log, stop it or dismiss it once finished).
// The status colour tints the icon, the word, the progress and the outline.
// The texts come from the operation's owner and are shown verbatim.
Rectangle {
    id: row

    property ActivityCenter activityCenter: null
    property string operationID
    property string title
    property string statusText
    property color statusColor: AppPalette.accent
    property string symbolGlyph
    property string progressLine
    property string detail
    property string revealTitle
    property bool hasLogPath: false
    /// "none", "stop", "stopping" or "dismiss".
    property string endButton: "none"
    property string endButtonTitle

    implicitHeight: content.implicitHeight + 24
    radius: 10
    color: AppPalette.withOpacity(AppPalette.paper, 0.82)
    border.width: 1
    border.color: AppPalette.withOpacity(row.statusColor, 0.18)

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 30
                implicitHeight: 30
                radius: 15
                color: AppPalette.withOpacity(row.statusColor, 0.18)
                Text {
                    anchors.centerIn: parent
                    text: row.symbolGlyph
                    font: AppSymbols.font(14)
                    color: row.statusColor
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 4

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        objectName: "operationTitle_" + row.operationID
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignBaseline
                        text: row.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font: AppFonts.font(AppFonts.demiBold, 12)
                        color: AppPalette.ink
                    }
                    Text {
                        objectName: "operationStatus_" + row.operationID
                        Layout.leftMargin: 4
                        Layout.alignment: Qt.AlignBaseline
                        text: row.statusText
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.demiBold, 10)
                        color: row.statusColor
                    }
                }
                Text {
                    objectName: "operationProgress_" + row.operationID
                    Layout.fillWidth: true
                    visible: row.progressLine !== ""
                    text: row.progressLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppFonts.font(AppFonts.demiBold, 10)
                    color: row.statusColor
                }
                Text {
                    Layout.fillWidth: true
                    text: row.detail
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppFonts.font(AppFonts.medium, 10)
                    color: AppPalette.mutedInk
                }
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 8
            visible: row.revealTitle !== "" || row.hasLogPath || row.endButton !== "none"

            PillButton {
                objectName: "reveal_" + row.operationID
                visible: row.revealTitle !== ""
                text: row.revealTitle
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
                visible: row.endButton === "stop" || row.endButton === "stopping"
                enabled: row.endButton === "stop"
                text: row.endButtonTitle
                pillStyle: AppButtonStyle.ghost
                onClicked: row.activityCenter.cancel(row.operationID)
            }
            PillButton {
                objectName: "dismiss_" + row.operationID
                visible: row.endButton === "dismiss"
                text: row.endButtonTitle
                pillStyle: AppButtonStyle.ghost
                onClicked: row.activityCenter.dismiss(row.operationID)
            }
        }
    }
}
