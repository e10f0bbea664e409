import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// What the draft fills show over the main screen: the "Filling Specifics"
// popup while the draft whose editor is on screen is being filled, and the
// result alert of the latest fill, whose OK clears it.
Item {
    id: layer

    property DraftSpecificsFill fill: null

    ItemSpecificsFillProgressPopup {
        objectName: "draftFillProgressPopup"
        anchors.fill: parent
        title: layer.fill ? layer.fill.progressTitle : ""
        message: layer.fill ? layer.fill.progressMessage : ""
        opacity: layer.fill && layer.fill.isShownDraftFilling ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
    }

    Dialog {
        id: alert
        objectName: "draftFillResultAlert"

        readonly property bool shown: layer.fill ? layer.fill.hasResultAlert : false

        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        anchors.centerIn: Overlay.overlay
        width: Math.min(420, parent ? parent.width - 48 : 420)
        padding: 20

        onShownChanged: shown ? open() : close()
        Component.onCompleted: if (shown) open()
        onClosed: if (layer.fill && layer.fill.hasResultAlert) layer.fill.dismissResultAlert()

        background: Rectangle {
            radius: 14
            color: AppPalette.paper
            border.width: 1
            border.color: AppPalette.line
        }

        header: Label {
            objectName: "draftFillResultAlertTitle"
            text: layer.fill ? layer.fill.resultAlertTitle : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 17)
            color: AppPalette.ink
            wrapMode: Text.Wrap
            leftPadding: 20
            rightPadding: 20
            topPadding: 18
        }

        contentItem: Label {
            objectName: "draftFillResultAlertMessage"
            text: layer.fill ? layer.fill.resultAlertMessage : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.regular, 13)
            color: AppPalette.mutedInk
            wrapMode: Text.Wrap
        }

        footer: RowLayout {
            Item { Layout.fillWidth: true }
            PillButton {
                objectName: "draftFillResultAlertOK"
                text: "OK"
                pillStyle: AppButtonStyle.primary
                Layout.bottomMargin: 16
                Layout.rightMargin: 20
                onClicked: alert.close()
            }
        }
    }
}
