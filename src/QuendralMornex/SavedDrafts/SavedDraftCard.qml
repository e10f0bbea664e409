import QtQuick
import QtQuick.Controls
import QuendralMornex

// The list card of one saved draft: cover photo, title, price, creation time,
// the legacy badge, the readiness line and, when the list offers it, the
// checkbox of the bulk selection. Every text and flag comes from the list;
// the card computes nothing and changes nothing itself.
Item {
    id: card

    property string titleText
    property string priceText
    property string createdAtText
    property string readinessText
    property bool isReady: false
    property url imageURL
    /// The draft has a cover photo whose file cannot be reached.
    property bool photoUnavailable: false
    property int imageRotationDegrees: 0
    property bool isSelected: false
    property bool showsLegacyBadge: false
    property bool isMarkedForBulkAction: false
    property bool showsCheckbox: true
    /// Whether a change of the selection fades the border. A card the list
    /// hands another draft shows that draft's state at once: a fade there
    /// would draw the old draft's selection on the new one, frame by frame.
    property bool animatesSelection: true

    signal toggleMarked()

    implicitWidth: 320
    implicitHeight: Math.max(74, textColumn.implicitHeight) + 18

    // Not a blurred drop shadow: that is a layer and a shader effect in every
    // card, made again for each card a search brings back into the list.
    CoveredCardShadow {
        id: shadow
        anchors.fill: background
        radius: background.radius
    }

    RoundedBox {
        id: background
        objectName: "savedDraftCardBackground"
        anchors.fill: parent
        radius: 12
        // The card's colours over its shadow's layers, which are not drawn
        // beneath it.
        fillStart: shadow.seenOver(AppPalette.surfaceStrong)
        fillEnd: shadow.seenOver(AppPalette.surfaceSoft)
        borderWidth: card.isSelected ? 2 : 1
        borderColor: card.isSelected ? AppPalette.accent : AppPalette.stroke
        Behavior on borderWidth {
            enabled: card.animatesSelection
            NumberAnimation { duration: 160; easing.type: Easing.InOutQuad }
        }
        Behavior on borderColor {
            enabled: card.animatesSelection
            ColorAnimation { duration: 160; easing.type: Easing.InOutQuad }
        }
    }

    Row {
        anchors.fill: parent
        anchors.margins: 9
        spacing: 8

        RoundedBox {
            objectName: "savedDraftCardPhoto"
            width: 74
            height: 74
            radius: 10
            clip: true
            fillStart: Qt.rgba(0, 0, 0, 0.05)
            fillEnd: fillStart

            ImageThumbnail {
                anchors.fill: parent
                visible: card.imageURL.toString() !== ""
                imageURL: card.imageURL
                maxPixelSize: 280
                rotationDegrees: card.imageRotationDegrees
                contentMode: LinuxImageThumbnail.Fill
            }

            Text {
                objectName: "savedDraftCardPhotoPlaceholder"
                anchors.centerIn: parent
                visible: card.imageURL.toString() === ""
                text: AppSymbols.glyph(card.photoUnavailable ? "exclamationmark.triangle" : "photo")
                textFormat: Text.PlainText
                font: AppSymbols.font(card.photoUnavailable ? 22 : 20)
                color: AppPalette.mutedInk
            }
        }

        Column {
            id: textColumn
            width: parent.width - 74 - 8 - (card.showsCheckbox ? 22 + 8 : 0)
            spacing: 4

            Text {
                objectName: "savedDraftCardTitle"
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
                objectName: "savedDraftCardPrice"
                width: parent.width
                text: card.priceText
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 11)
                color: AppPalette.accent
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                objectName: "savedDraftCardCreatedAt"
                width: parent.width
                text: card.createdAtText
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.regular, 10)
                color: AppPalette.mutedInk
            }
            // Made only on a card that shows it: most cards never do.
            Loader {
                objectName: "savedDraftCardLegacyBadge"
                visible: card.showsLegacyBadge
                active: card.showsLegacyBadge
                sourceComponent: Rectangle {
                    width: legacyText.implicitWidth + 16
                    height: legacyText.implicitHeight + 8
                    radius: height / 2
                    color: AppPalette.withOpacity(AppPalette.warning, 0.12)
                    Text {
                        id: legacyText
                        anchors.centerIn: parent
                        text: "Legacy draft"
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.demiBold, 9)
                        color: AppPalette.warning
                    }
                }
            }
            Row {
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 7
                    height: 7
                    radius: 3.5
                    color: card.isReady ? AppPalette.success : AppPalette.danger
                }
                Text {
                    objectName: "savedDraftCardReadiness"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.readinessText
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 10)
                    color: card.isReady ? AppPalette.success : AppPalette.danger
                    maximumLineCount: 1
                }
            }
        }

        Text {
            objectName: "savedDraftCardCheckbox"
            visible: card.showsCheckbox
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
