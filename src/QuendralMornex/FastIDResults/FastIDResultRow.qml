import QtQuick
import QuendralMornex

// One identified group of the Fast ID table: number, first photo, item with
// its photo count, the suggested category (when the column is shown), the
// two price estimates, the sold-listings link, the confidence and the notes.
// A failed row is tinted with the danger colour; the others are striped by
// their entry number, wherever the sort puts them.
Item {
    id: row

    property FastIDResultsWorkspace workspace
    property bool showsCategory: false
    property int rowIndex: 0
    property string rowID
    property int entryNumber: 0
    property string itemText
    property string photoCountText
    property url thumbnailURL
    property int rotationDegrees: 0
    property string categoryText
    property string lowPriceText
    property string highPriceText
    property bool canVerifyPrice: false
    property string confidenceLabel
    property string confidenceTint: "mutedInk"
    property string notesText
    property bool isFailed: false
    property string stripe: "odd"

    objectName: "fastIDResultRow_" + rowIndex
    implicitHeight: cells.implicitHeight + 20 + 6

    Rectangle {
        objectName: "fastIDResultRowBackground"
        y: 6
        width: parent.width
        height: parent.height - 6
        radius: 12
        color: row.stripe === "failed" ? AppPalette.withOpacity(AppPalette.danger, 0.08)
             : AppPalette.withOpacity("white", row.stripe === "even" ? 0.48 : 0.32)
        border.width: 1
        border.color: row.isFailed ? AppPalette.withOpacity(AppPalette.danger, 0.16)
                                   : AppPalette.withOpacity(AppPalette.stroke, 0.72)
    }

    Row {
        id: cells
        x: 10
        y: 6 + 10
        spacing: 12

        Text {
            objectName: "fastIDEntryNumber"
            anchors.verticalCenter: parent.verticalCenter
            width: 52
            horizontalAlignment: Text.AlignRight
            text: row.entryNumber
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 11)
            color: AppPalette.ink
        }

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 92
            height: 68
            clip: true

            ImageThumbnail {
                objectName: "fastIDThumbnail"
                anchors.fill: parent
                visible: row.thumbnailURL.toString() !== ""
                imageURL: row.thumbnailURL
                maxPixelSize: 240
                rotationDegrees: row.rotationDegrees
                contentMode: LinuxImageThumbnail.Fill
            }
            Rectangle {
                objectName: "fastIDPhotoPlaceholder"
                anchors.fill: parent
                visible: row.thumbnailURL.toString() === ""
                radius: 10
                color: Qt.rgba(0, 0, 0, 0.05)

                Text {
                    anchors.centerIn: parent
                    text: AppSymbols.glyph("photo")
                    textFormat: Text.PlainText
                    font: AppSymbols.font(20)
                    color: AppPalette.mutedInk
                }
            }
        }

        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: 280
            spacing: 4

            Text {
                objectName: "fastIDItemText"
                width: parent.width
                text: row.itemText
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 12)
                color: row.isFailed ? AppPalette.danger : AppPalette.ink
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                objectName: "fastIDPhotoCountText"
                width: parent.width
                text: row.photoCountText
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 10)
                color: AppPalette.mutedInk
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }

        Text {
            objectName: "fastIDCategoryText"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.showsCategory
            width: 320
            text: row.categoryText
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 11)
            color: AppPalette.ink
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Text {
            objectName: "fastIDLowPriceText"
            anchors.verticalCenter: parent.verticalCenter
            width: 118
            text: row.lowPriceText
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 11)
            color: AppPalette.accent
            elide: Text.ElideRight
        }
        Text {
            objectName: "fastIDHighPriceText"
            anchors.verticalCenter: parent.verticalCenter
            width: 118
            text: row.highPriceText
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 11)
            color: AppPalette.accent
            elide: Text.ElideRight
        }

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 128
            height: Math.max(soldListings.visible ? soldListings.implicitHeight : 0, noAddress.implicitHeight)

            RunActionBarButton {
                id: soldListings
                objectName: "fastIDSoldListingsButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.canVerifyPrice
                pillStyle: AppButtonStyle.ghost
                text: "Sold Listings"
                symbol: "arrow.up.right.square"
                font: AppFonts.font(AppFonts.demiBold, 10)
                onClicked: row.workspace.openSoldListings(row.rowID)
            }
            Text {
                id: noAddress
                objectName: "fastIDNoSoldListings"
                anchors.verticalCenter: parent.verticalCenter
                visible: !row.canVerifyPrice
                text: "-"
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 11)
                color: AppPalette.mutedInk
            }
        }

        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: 128
            height: confidence.implicitHeight

            FastIDConfidenceBadge {
                id: confidence
                objectName: "fastIDConfidenceBadge"
                text: row.confidenceLabel
                tint: AppPalette[row.confidenceTint]
            }
        }

        Text {
            objectName: "fastIDNotesText"
            anchors.verticalCenter: parent.verticalCenter
            width: 320
            text: row.notesText
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 11)
            color: AppPalette.ink
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
