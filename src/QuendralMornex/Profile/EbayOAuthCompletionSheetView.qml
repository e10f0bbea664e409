import QtQuick
import QtQuick.Controls
import QuendralMornex

// The code entry window's content: the state to compare with eBay's
// callback page, the masked code field, Close and Exchange Now.
Item {
    id: view

    property EbayConnection connection

    implicitWidth: 560
    implicitHeight: Math.max(330, column.implicitHeight + 40)

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.94)
    }

    component Note: Text {
        width: parent ? parent.width : 0
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.regular, 10)
        color: AppPalette.mutedInk
    }

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12

        Text {
            text: "Complete eBay Authorization"
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 22)
            color: AppPalette.ink
        }
        Text {
            objectName: "completionEnvironmentText"
            text: view.connection ? view.connection.completionEnvironmentText : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 12)
            color: AppPalette.mutedInk
        }
        Column {
            width: parent.width
            spacing: 5
            ProfileFieldTitle { text: "State (Verify in App)" }
            ProfileStyledField {
                width: parent.width
                Text {
                    objectName: "completionStateText"
                    text: view.connection ? view.connection.completionStateText : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WrapAnywhere
                    font: AppFonts.font(AppFonts.regular, 12)
                    color: AppPalette.ink
                }
            }
            Note { text: "Confirm this state matches what is shown in the callback page before pasting the code." }
        }
        Column {
            width: parent.width
            spacing: 5
            ProfileFieldTitle { text: "Authorization Code" }
            ProfileTextField {
                objectName: "authorizationCodeField"
                width: parent.width
                secure: true
                placeholderText: "Paste authorization code"
                text: view.connection ? view.connection.authorizationCode : ""
                onEdited: (value) => view.connection.authorizationCode = value
            }
            Note { text: "Paste the authorization code copied from the callback page." }
        }
        Row {
            spacing: 8
            PillButton {
                objectName: "completionCloseButton"
                pillStyle: AppButtonStyle.ghost
                text: "Close"
                onClicked: view.connection.closeCompletionSheet()
            }
            ProfileOperationButton {
                objectName: "exchangeNowButton"
                pillStyle: AppButtonStyle.primary
                operation: view.connection ? view.connection.exchangeButton : ({})
                onClicked: view.connection.exchangeNow()
            }
        }
    }
}
