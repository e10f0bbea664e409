import QtQuick
import QuendralMornex

// One seller workspace of the eBay panel: the account's name, user id,
// marketplace and last sync, its policy and active capsules, and its Switch
// and Delete. The values are one row of SellerWorkspaceCardsModel; the
// hosting list draws the frame.
Column {
    id: card

    property int index: -1
    property string workspaceID
    property string title
    property string userID
    property string marketplaceLine
    property string lastSyncedLine
    property string policyCapsule
    property bool usesBusinessPolicies: false
    property bool isActive: false
    property bool canSwitch: false
    property bool canDelete: false
    property string accountType

    property SellerWorkspaceCardsModel model

    spacing: 8

    Item {
        width: card.width
        height: Math.max(texts.implicitHeight, capsules.implicitHeight)

        Column {
            id: texts
            width: parent.width - capsules.width - 8
            spacing: 2
            Text {
                objectName: "workspaceCardTitle"
                width: parent.width
                text: card.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppFonts.font(AppFonts.demiBold, 13)
                color: AppPalette.ink
            }
            Text {
                text: card.userID
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 10)
                color: AppPalette.mutedInk
            }
            Text {
                visible: card.marketplaceLine.length > 0
                text: card.marketplaceLine
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 10)
                color: AppPalette.mutedInk
            }
            Text {
                visible: card.lastSyncedLine.length > 0
                text: card.lastSyncedLine
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 10)
                color: AppPalette.mutedInk
            }
        }
        Row {
            id: capsules
            anchors.right: parent.right
            spacing: 6
            ProfileStatusCapsule {
                text: card.policyCapsule
                tint: card.usesBusinessPolicies ? AppPalette.success : AppPalette.warning
            }
            ProfileStatusCapsule {
                objectName: "workspaceActiveCapsule"
                visible: card.isActive
                text: "Active"
                tint: AppPalette.accent
            }
        }
    }

    Item {
        width: card.width
        height: Math.max(switchButton.implicitHeight, accountTypeText.implicitHeight)

        Row {
            spacing: 8
            PillButton {
                id: switchButton
                objectName: "workspaceSwitchButton" + card.index
                pillStyle: AppButtonStyle.secondary
                text: "Switch"
                enabled: card.canSwitch
                onClicked: if (card.model) card.model.switchWorkspace(card.index)
            }
            PillButton {
                objectName: "workspaceDeleteButton" + card.index
                pillStyle: AppButtonStyle.ghost
                text: "Delete"
                enabled: card.canDelete
                onClicked: if (card.model) card.model.requestDeletion(card.index)
            }
        }
        Text {
            id: accountTypeText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: card.accountType.length > 0
            text: card.accountType
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
    }
}
