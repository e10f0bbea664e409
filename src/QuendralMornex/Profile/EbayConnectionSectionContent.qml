import QtQuick
import QtQuick.Controls
import QuendralMornex

// The inside of the eBay card: the introduction, the taxonomy refresh and
// the key test, the shared callback addresses and the Live panel.
Column {
    id: content

    property EbayConnection connection
    /// The seller workspace cards shown in the panel.
    property SellerWorkspaceCardsModel workspaceCards

    spacing: 12

    Text {
        text: "Configure your eBay OAuth credentials."
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.regular, 12)
        color: AppPalette.mutedInk
    }
    Item {
        width: content.width
        height: tools.implicitHeight
        Row {
            id: tools
            anchors.right: parent.right
            spacing: 8
            ProfileOperationButton {
                objectName: "refreshSellerTaxonomyButton"
                operation: content.connection ? content.connection.refreshTaxonomyButton : ({})
                onClicked: content.connection.refreshSellerTaxonomy()
            }
            ProfileOperationButton {
                objectName: "testEbayKeyButton"
                operation: content.connection ? content.connection.testKeyButton : ({})
                onClicked: content.connection.testEbayKey()
            }
        }
    }
    CallbackURLField {
        width: content.width
        title: "Shared Callback (Approved)"
        url: content.connection ? content.connection.callbackApprovedURL : ""
        onCopyRequested: (url) => content.connection.copyToClipboard(url)
    }
    CallbackURLField {
        width: content.width
        title: "Shared Callback (Declined)"
        url: content.connection ? content.connection.callbackDeclinedURL : ""
        onCopyRequested: (url) => content.connection.copyToClipboard(url)
    }
    EbayOAuthEnvironmentPanel {
        width: content.width
        connection: content.connection
        workspaceCards: content.workspaceCards
    }
}
