import QtQuick
import QuendralMornex

// Where a post-run draft stands in the publish queue: "Queued", "Publishing"
// or "Failed", as a tinted capsule. The text may wrap.
Rectangle {
    id: tag

    /// "queued", "publishing" or "failed".
    property string status: "queued"
    property var density: ViewDensities.mainWindow
    readonly property color tint: RowTags.publishQueueStatusTint(status)

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: AppPalette.withOpacity(tint, 0.12)
    border.width: 1
    border.color: AppPalette.withOpacity(tint, 0.3)

    Text {
        id: label
        objectName: "publishQueueStatusText"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, tag.width - 16)
        text: RowTags.publishQueueStatusText(tag.status)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: tag.tint
    }
}
