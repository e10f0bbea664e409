import QtQuick
import QtQuick.Window
import QuendralMornex

// The outcome of a test or check started from the profile sheet, as a small
// modal window over it: a check and "Success", or a warning and the failure
// title, then the message and the buttons. Closing it clears the result.
Window {
    id: resultWindow

    property ProfileSheet sheet
    readonly property var result: sheet ? sheet.keyTestResult : ({})
    readonly property bool isSuccess: result.isSuccess === true

    title: isSuccess ? "Success" : (result.failureTitle || "")
    modality: Qt.WindowModal
    flags: Qt.Dialog
    minimumWidth: 400
    minimumHeight: isSuccess ? 230 : 280
    width: 420
    height: minimumHeight
    visible: true

    onClosing: Qt.callLater(function() { if (resultWindow.sheet) resultWindow.sheet.dismissKeyTestResult() })

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(1, 1, 1, 0.98)
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 56
        spacing: 14

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: AppSymbols.glyph(resultWindow.isSuccess ? "checkmark.circle.fill" : "exclamationmark.triangle.fill")
            font: AppSymbols.font(resultWindow.isSuccess ? 62 : 46)
            color: resultWindow.isSuccess ? AppPalette.success : AppPalette.danger
        }
        Text {
            objectName: "keyTestResultTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: resultWindow.isSuccess ? "Success" : (resultWindow.result.failureTitle || "")
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, resultWindow.isSuccess ? 30 : 25)
            color: resultWindow.isSuccess ? AppPalette.success : AppPalette.danger
        }
        Text {
            objectName: "keyTestResultMessage"
            width: parent.width
            visible: text.trim().length > 0
            text: resultWindow.result.message || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font: AppFonts.font(AppFonts.regular, 13)
            color: AppPalette.ink
        }
        PillButton {
            objectName: "keyTestResultOKButton"
            anchors.horizontalCenter: parent.horizontalCenter
            pillStyle: AppButtonStyle.primary
            text: "OK"
            onClicked: resultWindow.close()
        }
    }
}
