import QtQuick
import QtQuick.Controls
import QuendralMornex

// The card of one draft in the draft queue: its preview photo, title, price,
// run time, readiness and, during a bulk publish, its publish state; outlined
// in the accent colour while it is the selected draft. A row whose run
// succeeded carries the round toggle that marks it for the bulk buttons.
// Every text and flag comes from the list; the card only reports clicks:
// `clicked` anywhere but the toggle, `toggleMarked` on the toggle.
Item {
    id: card

    property string titleText
    property string priceText
    property string runAtText
    /// "checking", "ready", "notReady" or "failed" (the text then says why).
    property string readinessKind: "checking"
    property string readinessText
    /// "", "queued", "publishing" or "failed".
    property string publishQueueStatus
    /// Why the row's last save left it in the queue; empty when it did not.
    property string unsavedReason
    /// Empty: the photo placeholder (no photo, or a stored name that cannot be used).
    property url imageURL
    property int imageRotationDegrees: 0
    property bool isSelected: false
    property bool isMarkedForBulkAction: false
    /// A failed row has no toggle.
    property bool showsMarkToggle: true
    property var density: ViewDensities.mainWindow

    signal clicked()
    signal toggleMarked()

    readonly property color readinessColor: readinessKind === "ready" ? AppPalette.success
                                            : readinessKind === "checking" ? AppPalette.mutedInk : AppPalette.danger

    implicitWidth: 320
    implicitHeight: Math.max(80, textColumn.implicitHeight) + 18

    SoftShadow {
        anchors.fill: background
        cornerRadius: background.radius
        radius: 8
        verticalOffset: 3
        color: AppPalette.withOpacity(AppPalette.shadow, 0.55)
    }

    Rectangle {
        id: background
        objectName: "postRunListingCardBackground"
        anchors.fill: parent
        radius: 12
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: AppPalette.surfaceStrong }
            GradientStop { position: 1; color: AppPalette.surfaceSoft }
        }
        border.width: card.isSelected ? 2 : 1
        border.color: card.isSelected ? AppPalette.accent : AppPalette.stroke
        Behavior on border.width { NumberAnimation { duration: 160; easing.type: Easing.InOutQuad } }
        Behavior on border.color { ColorAnimation { duration: 160; easing.type: Easing.InOutQuad } }
    }

    // A click anywhere on the card but its toggle (the trailing 40 points) selects it.
    TapHandler {
        objectName: "postRunListingCardTap"
        onTapped: (eventPoint) => {
            if (!card.showsMarkToggle || eventPoint.position.x < card.width - 40)
                card.clicked()
        }
    }

    Row {
        anchors.fill: parent
        anchors.margins: 9
        spacing: 8

        Rectangle {
            objectName: "postRunListingCardPhoto"
            width: 80
            height: 80
            radius: 10
            clip: true
            color: Qt.rgba(0, 0, 0, 0.05)

            ImageThumbnail {
                anchors.fill: parent
                visible: card.imageURL.toString() !== ""
                imageURL: card.imageURL
                maxPixelSize: 300
                rotationDegrees: card.imageRotationDegrees
                contentMode: LinuxImageThumbnail.Fill
            }
            Text {
                objectName: "postRunListingCardPhotoPlaceholder"
                anchors.centerIn: parent
                visible: card.imageURL.toString() === ""
                text: AppSymbols.glyph("photo")
                textFormat: Text.PlainText
                font: AppSymbols.font(20)
                color: AppPalette.mutedInk
            }
        }

        Column {
            id: textColumn
            width: parent.width - 80 - 8 - (card.showsMarkToggle ? 22 + 8 : 0)
            spacing: 4

            DraftPublishQueueStatusTag {
                objectName: "postRunListingCardPublishStatus"
                visible: card.publishQueueStatus !== ""
                status: card.publishQueueStatus !== "" ? card.publishQueueStatus : "queued"
                density: card.density
            }
            Text {
                objectName: "postRunListingCardTitle"
                width: parent.width
                text: card.titleText
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 12)
                color: AppPalette.ink
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Text {
                objectName: "postRunListingCardPrice"
                width: parent.width
                text: "Price: " + card.priceText
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 11)
                color: AppPalette.accent
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                objectName: "postRunListingCardRunAt"
                width: parent.width
                text: card.runAtText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppFonts.font(AppFonts.regular, 10)
                color: AppPalette.mutedInk
            }
            Row {
                width: parent.width
                spacing: 6
                Rectangle {
                    // Level with the first line of a failure that wraps.
                    y: 4
                    width: 7
                    height: 7
                    radius: 3.5
                    color: card.readinessKind === "checking" ? AppPalette.withOpacity(AppPalette.mutedInk, 0.55)
                                                             : card.readinessColor
                }
                Text {
                    objectName: "postRunListingCardReadiness"
                    width: parent.width - 7 - parent.spacing
                    text: card.readinessText
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 10)
                    color: card.readinessColor
                    wrapMode: Text.Wrap
                    // Why a build failed may take two lines; a readiness line takes one.
                    maximumLineCount: card.readinessKind === "failed" ? 2 : 1
                    elide: Text.ElideRight
                }
            }
            Text {
                objectName: "postRunListingCardUnsavedReason"
                visible: card.unsavedReason !== ""
                width: parent.width
                text: card.unsavedReason
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 10)
                color: AppPalette.danger
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        Text {
            objectName: "postRunListingCardToggle"
            visible: card.showsMarkToggle
            width: 22
            horizontalAlignment: Text.AlignRight
            text: AppSymbols.glyph(card.isMarkedForBulkAction ? "checkmark.circle.fill" : "circle")
            textFormat: Text.PlainText
            font: AppSymbols.font(18)
            color: card.isMarkedForBulkAction ? AppPalette.accent : AppPalette.mutedInk

            TapHandler {
                onTapped: card.toggleMarked()
            }
        }
    }
}
