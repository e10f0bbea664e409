import QtQuick
import QuendralMornex

// The usage badges a run ribbon places after its own items: Input, Cached
// (only when tokens were cached) and Output of the stored report whose items
// are exactly the rows with run results, then "AI Usage", which opens that
// report in the AI Usage workspace. Without such a report it shows nothing
// and takes no room.
Row {
    id: badges

    property RunUsageRibbon ribbon

    visible: ribbon !== null && ribbon.hasReport
    spacing: 8

    function tint(kind) {
        if (kind === "cached") return AppPalette.warning;
        if (kind === "output") return AppPalette.success;
        return AppPalette.accent;
    }

    Repeater {
        model: badges.ribbon && badges.ribbon.hasReport ? badges.ribbon.badges : []
        delegate: Rectangle {
            id: badge
            required property var modelData
            readonly property color tint: badges.tint(modelData.kind)
            objectName: "runUsageBadge_" + modelData.kind
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: label.implicitWidth + 20
            implicitHeight: Math.max(28, label.implicitHeight + 12)
            width: implicitWidth
            height: implicitHeight
            radius: height / 2
            color: AppPalette.withOpacity(tint, 0.12)
            border.width: 1
            border.color: AppPalette.withOpacity(tint, 0.3)

            Row {
                id: label
                anchors.centerIn: parent
                spacing: 5
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: AppSymbols.glyph(badge.modelData.symbol)
                    textFormat: Text.PlainText
                    font: AppSymbols.font(12)
                    color: badge.tint
                }
                Text {
                    objectName: "runUsageBadgeText_" + badge.modelData.kind
                    anchors.verticalCenter: parent.verticalCenter
                    text: badge.modelData.text
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 10)
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                    color: badge.tint
                }
            }
        }
    }

    PillButton {
        objectName: "runUsageOpenReport"
        anchors.verticalCenter: parent.verticalCenter
        visible: badges.ribbon !== null && badges.ribbon.hasReport
        pillStyle: AppButtonStyle.secondary
        text: "AI Usage"
        width: Math.min(160, Math.max(84, implicitWidth))
        contentItem: Row {
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: AppSymbols.glyph("chart.bar.doc.horizontal")
                textFormat: Text.PlainText
                font: AppSymbols.font(13)
                color: AppPalette.ink
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "AI Usage"
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 12)
                color: AppPalette.ink
            }
        }
        onClicked: badges.ribbon.openReport()
    }
}
