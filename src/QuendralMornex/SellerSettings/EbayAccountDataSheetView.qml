import QtQuick
import QtQuick.Controls
import QuendralMornex

// The eBay account data sheet: header, status strip, and the account content
// (overview, requirement note, the three policy sections, store categories)
// in a scrolling card. While a blocking lock covers the sheet the content is
// disabled and the overlay's cancel button is the only active control.
Item {
    id: view

    property EbayAccountDataSheet sheet
    signal closeRequested()

    readonly property bool blocked: sheet !== null && sheet.isBlocked

    implicitWidth: 980
    implicitHeight: 680

    component GroupHeader: Column {
        property string title
        property string detail
        width: parent ? parent.width : 0
        spacing: 2
        Text {
            text: parent.title
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 15)
            color: AppPalette.ink
        }
        Text {
            width: parent.width
            text: parent.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.regular, 13)
            color: AppPalette.mutedInk
        }
    }

    Column {
        id: contentColumn
        objectName: "accountDataContent"
        anchors.fill: parent
        anchors.margins: 20
        spacing: 12
        enabled: !view.blocked

        Item {
            width: parent.width
            height: Math.max(heading.implicitHeight, refreshButton.implicitHeight)

            Text {
                id: heading
                anchors.verticalCenter: parent.verticalCenter
                text: "eBay Account Data"
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 20)
                color: AppPalette.ink
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                PillButton {
                    id: refreshButton
                    objectName: "refreshFromEbayButton"
                    pillStyle: AppButtonStyle.primary
                    text: view.sheet && view.sheet.isRefreshing ? "Refreshing..."
                                                                : "Refresh from eBay"
                    enabled: view.sheet !== null && view.sheet.canStartRefresh
                    onClicked: view.sheet.startRefreshFromEbay()
                }
                PillButton {
                    objectName: "accountDataCloseButton"
                    pillStyle: AppButtonStyle.ghost
                    text: "Close"
                    onClicked: {
                        if (view.sheet)
                            view.sheet.cancelRefreshFromEbay()
                        view.closeRequested()
                    }
                }
            }
        }

        Column {
            id: statusStrip
            objectName: "accountDataStatusStrip"
            width: parent.width
            spacing: 4
            Repeater {
                model: view.sheet ? view.sheet.statusLines : []
                Row {
                    required property var modelData
                    spacing: 8
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.text
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.regular, 13)
                        color: modelData.kind === "error" ? AppPalette.danger
                             : modelData.kind === "notice" ? AppPalette.success : AppPalette.mutedInk
                    }
                    PillButton {
                        visible: modelData.showsCancel
                        pillStyle: AppButtonStyle.ghost
                        text: "Cancel"
                        onClicked: view.sheet.cancelRefreshFromEbay()
                    }
                }
            }
        }

        OverflowScrollView {
            id: scroller
            objectName: "accountDataScroller"
            width: parent.width
            height: contentColumn.height - y
            clip: true
            contentWidth: availableWidth

            Rectangle {
                width: scroller.availableWidth
                implicitHeight: accountContent.implicitHeight + 32
                radius: 16
                color: Qt.rgba(1, 1, 1, 0.55)
                border.color: Qt.rgba(0, 0, 0, 0.06)

                Column {
                    id: accountContent
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12

                    AccountDataCard {
                        objectName: "accountOverviewCard"
                        title: "Account Overview"
                        Repeater {
                            model: view.sheet ? view.sheet.identityRows : []
                            Row {
                                required property var modelData
                                spacing: 6
                                Text {
                                    text: modelData.label + ":"
                                    textFormat: Text.PlainText
                                    font: AppFonts.font(AppFonts.demiBold, 13)
                                    color: AppPalette.ink
                                }
                                Text {
                                    text: modelData.value
                                    textFormat: Text.PlainText
                                    font: AppFonts.font(AppFonts.regular, 13)
                                    color: AppPalette.mutedInk
                                }
                            }
                        }
                    }
                    GroupHeader {
                        objectName: "requiredForPublishingHeader"
                        title: "Required for Publishing"
                        detail: view.sheet ? view.sheet.requirementNote : ""
                    }
                    PolicySection {
                        objectName: "shippingPoliciesSection"
                        policies: view.sheet ? view.sheet.fulfillmentPolicies : null
                        expanded: view.sheet !== null && view.sheet.isFulfillmentPoliciesExpanded
                        onToggled: view.sheet.isFulfillmentPoliciesExpanded = !view.sheet.isFulfillmentPoliciesExpanded
                    }
                    PolicySection {
                        objectName: "paymentPoliciesSection"
                        policies: view.sheet ? view.sheet.paymentPolicies : null
                        expanded: view.sheet !== null && view.sheet.isPaymentPoliciesExpanded
                        onToggled: view.sheet.isPaymentPoliciesExpanded = !view.sheet.isPaymentPoliciesExpanded
                    }
                    PolicySection {
                        objectName: "returnPoliciesSection"
                        policies: view.sheet ? view.sheet.returnPolicies : null
                        expanded: view.sheet !== null && view.sheet.isReturnPoliciesExpanded
                        onToggled: view.sheet.isReturnPoliciesExpanded = !view.sheet.isReturnPoliciesExpanded
                    }
                    GroupHeader {
                        title: "Optional"
                        detail: "Store categories help organize inventory in your eBay store but are not required by Quendral Mornex."
                    }
                    StoreCategoriesSection {
                        objectName: "storeCategoriesSection"
                        categories: view.sheet ? view.sheet.storeCategories : null
                        expanded: view.sheet !== null && view.sheet.isStoreCategoriesExpanded
                        onToggled: view.sheet.isStoreCategoriesExpanded = !view.sheet.isStoreCategoriesExpanded
                    }
                }
            }
        }
    }

    AccountSheetBlockingOverlay {
        objectName: "accountDataBlockingOverlay"
        anchors.fill: parent
        visible: opacity > 0
        // Fading out, it no longer takes the clicks meant for the sheet.
        enabled: view.blocked
        opacity: view.blocked ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        title: view.sheet ? view.sheet.overlayTitle : ""
        detail: view.sheet ? view.sheet.overlayDetail : ""
        progress: view.sheet ? view.sheet.overlayProgress : ""
        cancelLabel: view.sheet ? view.sheet.overlayCancelLabel : ""
        onCancelRequested: view.sheet.cancelRefreshFromEbay()
    }
}
