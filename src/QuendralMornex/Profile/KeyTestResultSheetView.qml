import QtQuick
import QtQuick.Controls
import QuendralMornex

// The result of a profile test or check: the check mark and "Success" (with
// the message when there is one), the triangle, the failure title and the
// message, or, for what the seller's own Cancel ended, its title and message
// in the muted ink; "OK", or "Not Now" and "Reauthorize Account" for the
// permission notice.
Item {
    id: view

    property KeyTestResultSheet result

    readonly property color tintColor: !result ? AppPalette.mutedInk
                                     : result.tint === "success" ? AppPalette.success
                                     : result.tint === "warning" ? AppPalette.warning
                                     : result.tint === "mutedInk" ? AppPalette.mutedInk
                                     : AppPalette.danger

    implicitWidth: Math.max(400, column.implicitWidth + 56)
    implicitHeight: Math.max(result ? result.minimumHeight : 230, column.implicitHeight + 56)

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.98)
    }

    Column {
        id: column
        objectName: "keyTestResultContent"
        anchors.fill: parent
        anchors.margins: 28
        spacing: 14

        Text {
            objectName: "keyTestResultSymbol"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.result ? AppSymbols.glyph(view.result.symbol) : ""
            font: AppSymbols.font(view.result && view.result.isSuccess ? 62 : 46)
            color: view.tintColor
        }
        Text {
            objectName: "keyTestResultHeading"
            anchors.horizontalCenter: parent.horizontalCenter
            text: view.result ? view.result.heading : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, view.result && view.result.isSuccess ? 30 : 25)
            color: view.tintColor
        }
        Text {
            objectName: "keyTestResultMessage"
            width: parent.width
            visible: text.length > 0
            text: view.result ? view.result.message : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: AppFonts.font(AppFonts.regular, 13)
            color: AppPalette.ink
        }
        Item {
            width: 1
            height: 4
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Repeater {
                model: view.result ? view.result.buttons : []
                delegate: PillButton {
                    required property string modelData
                    objectName: "keyTestResult_" + modelData
                    pillStyle: modelData === "notNow" ? AppButtonStyle.ghost : AppButtonStyle.primary
                    text: modelData === "ok" ? "OK" : modelData === "notNow" ? "Not Now" : "Reauthorize Account"
                    onClicked: {
                        if (modelData === "reauthorizeAccount")
                            view.result.reauthorizeAccount()
                        else
                            view.result.dismiss()
                    }
                }
            }
        }
    }
}
