import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The activity centre's floating panel, drawn as plainly as it can be: its
// title and close button and the three lists (active, needing attention,
// recent) of the application's long operations. The lists and every action
// belong to the ActivityCenter backend.
Rectangle {
    id: panel

    property ActivityCenter activityCenter: null

    implicitWidth: 360
    implicitHeight: Math.min(560, header.implicitHeight + lists.implicitHeight + 40)
    radius: 18
    color: AppPalette.surfaceStrong
    border.width: 1
    border.color: AppPalette.withOpacity(AppPalette.stroke, 0.8)

    component OperationSection: ColumnLayout {
        id: section

        property string title
        property var operations: null

        visible: operations !== null && operations.count > 0
        spacing: 6

        Text {
            text: section.title
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 11)
            color: AppPalette.mutedInk
        }

        Repeater {
            model: section.operations

            ActivityCenterOperationRow {
                required property var model
                Layout.fillWidth: true
                activityCenter: panel.activityCenter
                objectName: "operationRow_" + model.operationID
                operationID: model.operationID
                title: model.title
                statusText: model.statusText
                detail: model.progressLabel !== "" ? model.progressLabel : model.detail
                needsAttention: model.needsAttention
                hasLogPath: model.hasLogPath
                canCancel: model.canCancel
                canDismiss: model.canDismiss
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        RowLayout {
            id: header
            Layout.fillWidth: true

            Text {
                Layout.fillWidth: true
                text: "Activity Center"
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 15)
                color: AppPalette.ink
            }

            PillButton {
                objectName: "activityCenterClose"
                text: AppSymbols.glyph("xmark")
                font: AppSymbols.font(14)
                pillStyle: AppButtonStyle.ghost
                onClicked: panel.activityCenter.close()
            }
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentHeight: lists.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: lists
                width: parent.width
                spacing: 12

                Text {
                    objectName: "activityCenterEmpty"
                    visible: panel.activityCenter === null || panel.activityCenter.operations.count === 0
                    text: "No recent activity"
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.medium, 12)
                    color: AppPalette.mutedInk
                }

                OperationSection {
                    objectName: "activeSection"
                    Layout.fillWidth: true
                    title: "Active"
                    operations: panel.activityCenter ? panel.activityCenter.activeOperations : null
                }

                OperationSection {
                    objectName: "attentionSection"
                    Layout.fillWidth: true
                    title: "Needs Attention"
                    operations: panel.activityCenter ? panel.activityCenter.attentionOperations : null
                }

                OperationSection {
                    objectName: "recentSection"
                    Layout.fillWidth: true
                    title: "Recent"
                    operations: panel.activityCenter ? panel.activityCenter.recentOperations : null
                }
            }
        }
    }
}
