import QtQuick
import QtQuick.Controls
import QuendralMornex

// One listing of the table: the item cell (row menu button or a spinner
// while its detail loads, thumbnail, title and item id) and seven value
// cells. A click selects the row; the round button opens the row's menu.
SellerListingsTableRowItem {
    id: row

    implicitHeight: cells.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: row.isSelected ? AppPalette.withOpacity(AppPalette.accent, 0.07) : "transparent"
        border.width: row.isSelected ? 1 : 0
        border.color: AppPalette.withOpacity(AppPalette.accent, 0.35)
    }

    TapHandler {
        onTapped: row.workspace.selectListing(row.listingID)
    }

    Row {
        id: cells
        anchors.verticalCenter: parent.verticalCenter

        Item {
            width: row.cellWidths[0]
            height: itemCell.implicitHeight

            Row {
                id: itemCell
                x: 10
                width: parent.width - 2 * x
                spacing: 12

                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32

                    // The spinner and the row's menu are made only while they show: a
                    // search that brings rows back makes every row it shows anew, and
                    // a hidden spinner and popup outweigh the rest of the row.
                    Loader {
                        anchors.centerIn: parent
                        active: row.isRefreshing
                        sourceComponent: AppBusyIndicator {
                            objectName: "sellerListingsRowRefreshing"
                            width: 30
                            height: 30
                            running: visible
                        }
                    }

                    Rectangle {
                        id: menuButton
                        objectName: row.menuButtonName
                        visible: !row.isRefreshing
                        width: 32
                        height: 32
                        radius: 16
                        color: AppPalette.withOpacity(AppPalette.ink, 0.88)
                        border.width: 1
                        border.color: AppPalette.withOpacity("white", 0.72)

                        Text {
                            anchors.centerIn: parent
                            text: AppSymbols.glyph("ellipsis")
                            textFormat: Text.PlainText
                            font: AppSymbols.font(13)
                            color: "white"
                        }

                        TapHandler {
                            onTapped: row.workspace.openActionMenu(row.listingID)
                        }

                        Loader {
                            active: row.menuOpen
                            sourceComponent: Component {
                                Popup {
                                    id: actionMenu
                                    objectName: "sellerListingsRowMenu"
                                    parent: menuButton
                                    x: menuButton.width + 8
                                    y: (menuButton.height - height) / 2
                                    width: 200
                                    padding: 12
                                    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
                                    Component.onCompleted: open()
                                    onClosed: row.workspace.closeActionMenu(row.listingID)

                                    background: Rectangle {
                                        radius: 14
                                        color: AppPalette.withOpacity("white", 0.96)
                                        border.width: 1
                                        border.color: AppPalette.stroke
                                    }

                                    contentItem: Column {
                                        spacing: 8

                                        PillButton {
                                            id: editButton
                                            objectName: "sellerListingsEditButton_" + row.rowIndex
                                            width: parent.width
                                            pillStyle: AppButtonStyle.ghost
                                            text: "Edit"
                                            contentItem: Row {
                                                spacing: 8

                                                Text {
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    text: AppSymbols.glyph("square.and.pencil")
                                                    textFormat: Text.PlainText
                                                    font: AppSymbols.font(12)
                                                    color: editButton.look.foreground
                                                }

                                                Text {
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    text: editButton.text
                                                    textFormat: Text.PlainText
                                                    font: editButton.font
                                                    color: editButton.look.foreground
                                                }
                                            }
                                            onClicked: row.workspace.editListing(row.listingID)
                                        }

                                        PillButton {
                                            id: viewButton
                                            objectName: "sellerListingsViewOnEbayButton_" + row.rowIndex
                                            width: parent.width
                                            pillStyle: AppButtonStyle.ghost
                                            enabled: row.canViewOnEbay
                                            text: "View on eBay"
                                            contentItem: Row {
                                                spacing: 8

                                                Text {
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    text: AppSymbols.glyph("arrow.up.right.square")
                                                    textFormat: Text.PlainText
                                                    font: AppSymbols.font(12)
                                                    color: viewButton.look.foreground
                                                }

                                                Text {
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    text: viewButton.text
                                                    textFormat: Text.PlainText
                                                    font: viewButton.font
                                                    color: viewButton.look.foreground
                                                }
                                            }
                                            onClicked: row.workspace.viewOnEbay(row.listingID)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 72
                    height: 72
                    radius: 12
                    clip: true
                    color: Qt.rgba(0, 0, 0, 0.05)

                    // Made only for a listing with a photo.
                    Loader {
                        anchors.fill: parent
                        active: row.hasImage
                        sourceComponent: ImageThumbnail {
                            imageURL: row.imageURL
                            maxPixelSize: 280
                            contentMode: LinuxImageThumbnail.Fill
                        }
                    }

                    Text {
                        anchors.centerIn: parent
                        visible: !row.hasImage
                        text: AppSymbols.glyph("photo")
                        textFormat: Text.PlainText
                        font: AppSymbols.font(18)
                        color: AppPalette.mutedInk
                    }
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: itemCell.width - 32 - 72 - 24
                    spacing: 6

                    Text {
                        objectName: "sellerListingsRowTitle"
                        width: parent.width
                        text: row.displayTitle
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.demiBold, 12)
                        color: AppPalette.ink
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                    }

                    Text {
                        width: parent.width
                        text: row.itemIDText
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.medium, 10)
                        color: AppPalette.mutedInk
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
            }
        }

        // Each cell is as wide as its column's header cell.
        SellerListingsValueCell { objectName: "sellerListingsRowPrice"; text: row.priceText; width: row.cellWidths[1]; horizontalAlignment: Text.AlignRight; color: AppPalette.accent }
        SellerListingsValueCell { text: row.availableText; width: row.cellWidths[2]; horizontalAlignment: Text.AlignRight }
        SellerListingsValueCell { text: row.soldText; width: row.cellWidths[3]; horizontalAlignment: Text.AlignRight }
        SellerListingsValueCell { text: row.skuText; width: row.cellWidths[4] }
        SellerListingsValueCell { text: row.timeListedText; width: row.cellWidths[5] }
        SellerListingsValueCell { objectName: "sellerListingsRowStartDate"; text: row.startDateText; width: row.cellWidths[6] }
        SellerListingsValueCell { objectName: "sellerListingsRowEndDate"; text: row.endDateText; width: row.cellWidths[7] }
    }
}
