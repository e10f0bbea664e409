import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// A segmented choice: equally wide pills, one per option ({id, title}); the
// pill whose id equals `selectedID` exactly is drawn as chosen, and pressing
// a pill selects its option.
Rectangle {
    id: row

    property var options: []
    property string selectedID

    implicitWidth: pills.implicitWidth + 12
    implicitHeight: pills.implicitHeight + 12
    radius: 12
    color: Qt.rgba(1, 1, 1, 0.72)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.9)

    RowLayout {
        id: pills
        anchors.fill: parent
        anchors.margins: 6
        spacing: 8
        // Every pill asks for the widest pill's width, so they share the row equally.
        readonly property real widestPill: {
            let widest = 0
            for (let index = 0; index < pillRepeater.count; ++index) {
                const pill = pillRepeater.itemAt(index)
                if (pill) widest = Math.max(widest, pill.implicitContentWidth + 24)
            }
            return widest
        }

        Repeater {
            id: pillRepeater
            model: row.options

            Button {
                id: pill
                objectName: "segmentedPill_" + modelData.id
                readonly property bool isSelected: row.selectedID === modelData.id
                Layout.fillWidth: true
                Layout.preferredWidth: pills.widestPill
                text: modelData.title
                leftPadding: 12
                rightPadding: 12
                topPadding: 8
                bottomPadding: 8
                flat: true
                onClicked: row.selectedID = modelData.id

                contentItem: Text {
                    text: pill.text
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 14)
                    color: pill.isSelected ? "white" : AppPalette.ink
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }

                background: Item {
                    SoftShadow {
                        anchors.fill: pillFill
                        cornerRadius: pillFill.radius
                        radius: pill.isSelected ? 6 : 3
                        verticalOffset: 2
                        color: pill.isSelected ? Qt.rgba(0, 0, 0, 0.1) : Qt.rgba(0, 0, 0, 0.04)
                    }
                    Rectangle {
                        id: pillFill
                        anchors.fill: parent
                        radius: 10
                        color: pill.isSelected ? AppPalette.accent : Qt.rgba(1, 1, 1, 0.96)
                        border.width: 1
                        border.color: pill.isSelected ? AppPalette.withOpacity(AppPalette.accent, 0.95)
                                                      : AppPalette.withOpacity(AppPalette.mutedInk, 0.3)
                    }
                }
            }
        }
    }
}
