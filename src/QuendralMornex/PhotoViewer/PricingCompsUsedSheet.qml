import QtQuick
import QtQuick.Controls
import QuendralMornex

// The comparables a draft build priced its item against, listed beside the
// chosen one's eBay item page. The sheet changes nothing but its selection.
Window {
    id: sheet

    required property PricingCompsModel model
    /// What the store tells, told over this window while it is the one on top; none: told below.
    property StoreMessageAlert storeMessages: null

    signal dismissed()

    title: "Comps Used (Draft Build Snapshot)"
    modality: Qt.WindowModal
    flags: Qt.Sheet
    width: 1180
    height: 760
    minimumWidth: 1180
    minimumHeight: 760

    function dismiss() {
        sheet.close()
        sheet.dismissed()
    }

    AppBackdropView {
        anchors.fill: parent
    }

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Item {
            width: parent.width
            height: Math.max(heading.implicitHeight, closeButton.implicitHeight)

            Text {
                id: heading
                anchors.verticalCenter: parent.verticalCenter
                text: "Comps Used (Draft Build Snapshot)"
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 20)
                color: AppPalette.ink
            }
            PillButton {
                id: closeButton
                objectName: "compsCloseButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                pillStyle: AppButtonStyle.primary
                text: "Close"
                onClicked: sheet.dismiss()
            }
        }

        Text {
            objectName: "compsCaption"
            text: sheet.model ? sheet.model.captionText : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 12)
            color: AppPalette.mutedInk
        }

        Row {
            width: parent.width
            height: parent.height - y
            spacing: 10

            Rectangle {
                width: 360
                height: parent.height
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.56)

                AppListView {
                    id: compList
                    objectName: "compsList"
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 8
                    clip: true
                    model: sheet.model
                    ScrollBar.vertical: OverflowScrollBar {}

                    delegate: Rectangle {
                        id: compRow
                        required property string itemID
                        required property string title
                        required property string itemIDLine
                        required property string priceLine
                        required property bool isSelected

                        objectName: "compRow_" + itemID
                        width: ListView.view.width
                        height: compTexts.implicitHeight + 16
                        radius: 10
                        color: isSelected ? AppPalette.withOpacity(AppPalette.accent, 0.15) : Qt.rgba(1, 1, 1, 0.72)
                        border.width: 1
                        border.color: isSelected ? AppPalette.withOpacity(AppPalette.accent, 0.4) : Qt.rgba(1, 1, 1, 0.86)

                        Column {
                            id: compTexts
                            x: 8
                            y: 8
                            width: parent.width - 16
                            spacing: 4
                            Text {
                                width: parent.width
                                text: compRow.title
                                textFormat: Text.PlainText
                                font: AppFonts.font(AppFonts.demiBold, 12)
                                color: AppPalette.ink
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                            Text {
                                width: parent.width
                                text: compRow.itemIDLine
                                textFormat: Text.PlainText
                                font: AppFonts.font(AppFonts.medium, 10)
                                color: AppPalette.mutedInk
                            }
                            Text {
                                width: parent.width
                                text: compRow.priceLine
                                textFormat: Text.PlainText
                                font: AppFonts.font(AppFonts.medium, 10)
                                color: AppPalette.mutedInk
                                wrapMode: Text.Wrap
                            }
                        }

                        TapHandler {
                            onTapped: sheet.model.selectedItemID = compRow.itemID
                        }
                    }
                }
            }

            Item {
                width: parent.width - 360 - 10
                height: parent.height
                clip: true

                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: Qt.rgba(1, 1, 1, 0.95)
                    visible: pageLoader.active
                }

                Loader {
                    id: pageLoader
                    objectName: "compsPage"
                    anchors.fill: parent
                    active: sheet.model !== null && sheet.model.hasSelectedURL
                    sourceComponent: EmbeddedWebView {
                        url: sheet.model.selectedURL
                    }
                }

                Rectangle {
                    objectName: "compsPlaceholder"
                    anchors.fill: parent
                    visible: !pageLoader.active
                    radius: 12
                    color: Qt.rgba(1, 1, 1, 0.72)
                    Text {
                        anchors.centerIn: parent
                        text: "No comp listing selected."
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.medium, 12)
                        color: AppPalette.mutedInk
                    }
                }

                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: "transparent"
                    border.width: 1
                    border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.2)
                }
            }
        }
    }

    StoreMessageAlertDialog {
        alert: sheet.storeMessages
        hostWindow: sheet
    }
}
