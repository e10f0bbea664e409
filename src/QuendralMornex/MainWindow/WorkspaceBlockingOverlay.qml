import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The overlay a long operation lays over the workspace: the window dimmed and
// a small card with the operation's title (the publish, category change and
// pool hydration overlays show their own titles the same way). Only the card
// takes clicks: the dimming lets them through, so the activity centre and an
// identification run's still enabled workspace stay usable.
Item {
    id: overlay

    property string title
    // The lock a cancel asks to stop; empty: the operation cannot be cancelled now.
    property string cancelableOperationID

    signal cancelRequested(string operationID)

    Rectangle {
        anchors.fill: parent
        color: AppPalette.withOpacity("black", 0.18)
    }

    PanelCard {
        anchors.centerIn: parent
        width: Math.max(280, column.implicitWidth + 44)
        height: column.implicitHeight + 36

        ColumnLayout {
            id: column
            anchors.centerIn: parent
            spacing: 10

            Text {
                Layout.alignment: Qt.AlignHCenter
                text: AppSymbols.glyph("lock.fill")
                font: AppSymbols.font(22)
                color: AppPalette.accent
            }
            Text {
                objectName: "blockingOverlayTitle"
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 420
                text: overlay.title
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 15)
                color: AppPalette.ink
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
            }
            PillButton {
                objectName: "blockingOverlayCancelButton"
                Layout.alignment: Qt.AlignHCenter
                visible: overlay.cancelableOperationID.length > 0
                text: "Cancel"
                pillStyle: AppButtonStyle.secondary
                onClicked: overlay.cancelRequested(overlay.cancelableOperationID)
            }
        }
    }
}
