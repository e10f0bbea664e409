import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The overlay that pauses the main window while a publish, a category change,
// the draft pool's loading or another blocking operation runs: the window
// dimmed and, in its middle, a card saying what runs, why the window waits
// and, where it can be stopped, a stop button. Its card backend words it; the
// dim layer takes every click, except during an identification run, whose
// workspace stays usable beneath it.
Item {
    id: overlay

    property OverlayCard card: null
    /// Whether the dim layer takes the window's clicks (all but an identification run's).
    readonly property bool takesClicks: !(card && card.passesClicksThrough)
    readonly property var rows: card ? card.rows : []

    readonly property color stopTint: card && card.isStopMuted ? AppPalette.mutedInk : AppPalette.accent

    function rowFont(style) {
        if (style === "detail")
            return AppFonts.font(AppFonts.medium, 11)
        if (style === "note")
            return AppFonts.font(AppFonts.regular, 10)
        return AppFonts.font(AppFonts.demiBold, 10)
    }
    function rowColour(style) {
        if (style === "note")
            return AppPalette.mutedInk
        if (style === "accent")
            return AppPalette.accent
        if (style === "warning")
            return AppPalette.warning
        return AppPalette.ink
    }

    Rectangle {
        objectName: "blockingOverlayDim"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, overlay.card ? overlay.card.dimOpacity : 0.22)

        MouseArea {
            objectName: "blockingOverlayDimInput"
            anchors.fill: parent
            enabled: overlay.takesClicks
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        id: cardFrame
        objectName: "blockingOverlayCard"
        anchors.centerIn: parent
        width: Math.min(overlay.card ? overlay.card.maximumWidth : 460, overlay.width - 48)
        height: column.implicitHeight + 36

        SoftShadow {
            anchors.fill: cardBackground
            cornerRadius: cardBackground.radius
            horizontalOffset: 0
            verticalOffset: 9
            radius: 16
            color: AppPalette.withOpacity(AppPalette.shadow, overlay.card ? overlay.card.shadowOpacity : 0.95)
        }
        Rectangle {
            id: cardBackground
            anchors.fill: parent
            radius: 18
            color: AppPalette.withOpacity(AppPalette.paper, 0.98)
            border.width: 1
            border.color: AppPalette.line
        }
        // The card takes its own clicks, also while the dim layer lets them through.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 18
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                AppBusyIndicator {
                    objectName: "blockingOverlayProgress"
                    implicitWidth: 22
                    implicitHeight: 22
                    running: overlay.visible
                }
                Text {
                    objectName: "blockingOverlayTitle"
                    Layout.fillWidth: true
                    text: overlay.card ? overlay.card.title : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppFonts.font(AppFonts.demiBold, 16)
                    color: AppPalette.ink
                }
            }

            // Counted, not handed the list: the card announces a change with every
            // step of a run, and a Repeater given a new list makes every row anew.
            Repeater {
                model: overlay.rows.length
                Text {
                    required property int index
                    readonly property var modelData: index < overlay.rows.length ? overlay.rows[index]
                                                                                 : ({ text: "", style: "" })
                    objectName: "blockingOverlayRow_" + index
                    Layout.fillWidth: true
                    text: modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: overlay.rowFont(modelData.style)
                    color: overlay.rowColour(modelData.style)
                }
            }

            RowLayout {
                Layout.fillWidth: true
                visible: overlay.card !== null && overlay.card.hasStopButton
                Item { Layout.fillWidth: true }
                AbstractButton {
                    id: stopButton
                    objectName: "blockingOverlayCancelButton"
                    text: overlay.card ? overlay.card.stopTitle : ""
                    enabled: overlay.card !== null && overlay.card.isStopEnabled
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 7
                    bottomPadding: 7
                    onClicked: overlay.card.stop()
                    contentItem: Text {
                        text: stopButton.text
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.demiBold, 11)
                        color: overlay.stopTint
                    }
                    background: Rectangle {
                        radius: height / 2
                        color: Qt.rgba(1, 1, 1, 0.82)
                        border.width: 1
                        border.color: AppPalette.withOpacity(overlay.stopTint, 0.26)
                    }
                }
            }
        }
    }
}
