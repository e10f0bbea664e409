import QtQuick
import QtQuick.Controls
import QuendralMornex

// The Live environment's panel: developer credentials, seller workspaces,
// the permission notice, the account buttons and the token status.
Column {
    id: panel

    property EbayConnection connection
    property SellerWorkspaceCardsModel workspaceCards

    spacing: 9

    Column {
        width: panel.width
        spacing: 5
        ProfileFieldTitle { text: "Client ID" }
        ProfileTextField {
            objectName: "ebayClientIDField"
            width: parent.width
            secure: true
            placeholderText: "eBay Client ID"
            text: panel.connection ? panel.connection.clientID : ""
            onEdited: (value) => panel.connection.clientID = value
        }
    }
    Column {
        width: panel.width
        spacing: 5
        ProfileFieldTitle { text: "Client Secret" }
        ProfileTextField {
            objectName: "ebayClientSecretField"
            width: parent.width
            secure: true
            placeholderText: "eBay Client Secret"
            text: panel.connection ? panel.connection.clientSecret : ""
            onEdited: (value) => panel.connection.clientSecret = value
        }
    }
    Column {
        width: panel.width
        spacing: 5
        ProfileFieldTitle { text: "RuName (Environment-Specific)" }
        ProfileTextField {
            objectName: "ebayRuNameField"
            width: parent.width
            placeholderText: "eBay RuName"
            text: panel.connection ? panel.connection.ruName : ""
            onEdited: (value) => panel.connection.ruName = value
        }
    }

    Column {
        width: panel.width
        spacing: 8
        ProfileFieldTitle { text: "Seller Workspaces" }
        SellerWorkspaceCardList {
            objectName: "sellerWorkspaceCardList"
            width: parent.width
            visible: panel.workspaceCards !== null && panel.workspaceCards.count > 0
            model: panel.workspaceCards
        }
        Text {
            objectName: "noSellerWorkspaceText"
            width: parent.width
            visible: panel.connection !== null && (panel.workspaceCards === null || panel.workspaceCards.count === 0)
            text: panel.connection ? panel.connection.noWorkspaceText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.regular, 11)
            color: AppPalette.mutedInk
        }
    }

    Rectangle {
        objectName: "ebayPermissionNotice"
        visible: panel.connection !== null && panel.connection.showsPermissionNotice
        width: panel.width
        height: visible ? noticeRow.implicitHeight + 20 : 0
        radius: 10
        color: AppPalette.withOpacity(AppPalette.warning, 0.1)
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.warning, 0.24)
        Row {
            id: noticeRow
            x: 10
            y: 10
            width: parent.width - 20
            spacing: 9
            Text {
                topPadding: 1
                text: AppSymbols.glyph("exclamationmark.shield.fill")
                font: AppSymbols.font(16)
                color: AppPalette.warning
            }
            Column {
                width: parent.width - 25
                spacing: 2
                Text {
                    text: panel.connection ? panel.connection.permissionNoticeTitle : ""
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 12)
                    color: AppPalette.ink
                }
                Text {
                    width: parent.width
                    text: panel.connection ? panel.connection.permissionNoticeDetail : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppFonts.font(AppFonts.regular, 10)
                    color: AppPalette.mutedInk
                }
            }
        }
    }

    Flow {
        width: panel.width
        spacing: 8
        ProfileOperationButton {
            objectName: "reauthorizeCurrentAccountButton"
            visible: panel.connection !== null && panel.connection.reauthorizeButton.text !== undefined
            operation: panel.connection ? panel.connection.reauthorizeButton : ({})
            onClicked: panel.connection.reauthorizeCurrentAccount()
        }
        ProfileOperationButton {
            objectName: "connectEbayAccountButton"
            operation: panel.connection ? panel.connection.connectButton : ({})
            onClicked: panel.connection.connectAccount()
        }
        ProfileOperationButton {
            objectName: "refreshEbayTokenButton"
            operation: panel.connection ? panel.connection.refreshTokenButton : ({})
            onClicked: panel.connection.refreshToken()
        }
    }

    Column {
        width: panel.width
        spacing: 5
        ProfileFieldTitle { text: "Token Status" }
        ProfileStyledField {
            width: parent.width
            Column {
                spacing: 3
                Text {
                    objectName: "accessTokenLine"
                    text: panel.connection ? panel.connection.accessTokenLine : ""
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.regular, 12)
                    color: AppPalette.ink
                }
                Text {
                    objectName: "refreshTokenLine"
                    text: panel.connection ? panel.connection.refreshTokenLine : ""
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.regular, 12)
                    color: AppPalette.ink
                }
            }
        }
    }
}
