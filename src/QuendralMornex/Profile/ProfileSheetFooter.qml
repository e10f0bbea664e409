import QtQuick
import QuendralMornex

// The bottom of the profile sheet: the update check's status and the
// installed version with its check, and the two buttons that end the sheet.
// A failed Save is told here, above the buttons, and the sheet stays open.
Column {
    id: footer

    property ProfileSheet sheet
    readonly property AppUpdateViewState updates: sheet ? sheet.updates : null

    spacing: 8

    Text {
        objectName: "profileSaveFailure"
        visible: text.length > 0
        width: footer.width
        text: footer.sheet ? footer.sheet.saveFailureMessage : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 11)
        color: AppPalette.danger
    }
    Text {
        objectName: "profileUpdateStatus"
        visible: footer.updates !== null && footer.updates.showsStatus
        width: footer.width
        text: footer.updates ? footer.updates.statusText : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: footer.updates ? footer.updates.statusColor : AppPalette.mutedInk
    }
    Item {
        width: footer.width
        height: Math.max(checkButton.implicitHeight, saveButton.implicitHeight)

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            Text {
                objectName: "profileVersionText"
                anchors.verticalCenter: parent.verticalCenter
                text: footer.updates ? footer.updates.versionLine : ""
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 11)
                color: AppPalette.mutedInk
            }
            PillButton {
                id: checkButton
                objectName: "profileCheckForUpdatesButton"
                pillStyle: AppButtonStyle.ghost
                text: footer.updates ? footer.updates.checkButtonTitle : ""
                enabled: footer.updates !== null && footer.updates.canCheckForUpdates
                onClicked: footer.updates.checkForUpdates()
            }
            PillButton {
                objectName: "profileViewUpdateButton"
                visible: footer.updates !== null && footer.updates.showsViewUpdate
                pillStyle: AppButtonStyle.secondary
                text: "View Update"
                onClicked: footer.updates.openUpdatePage()
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            PillButton {
                objectName: "profileCloseButton"
                pillStyle: AppButtonStyle.ghost
                text: "Close"
                onClicked: footer.sheet.close()
            }
            PillButton {
                id: saveButton
                objectName: "saveProfileButton"
                pillStyle: AppButtonStyle.primary
                text: "Save Profile"
                onClicked: footer.sheet.saveProfile()
            }
        }
    }
}
