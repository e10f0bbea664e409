import QtQuick
import QuendralMornex

// Where a row stands in a running identification run ("queued", "running",
// "completed" or "failed"), as a tinted capsule.
Rectangle {
    id: tag

    property string status: "queued"
    readonly property color tint: RowTags.queueStatusTint(status)
    readonly property string text: RowTags.queueStatusText(status)

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: AppPalette.withOpacity(tint, 0.12)
    border.width: 1
    border.color: AppPalette.withOpacity(tint, 0.3)

    Text {
        id: label
        anchors.centerIn: parent
        text: tag.text
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.medium, 10)
        color: tag.tint
    }
}
