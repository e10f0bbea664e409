import QtQuick
import QtQuick.Controls
import QuendralMornex

// The large preview of one photo in every gallery of the window: sized from
// the photo's proportions as displayed (its header and rotation, never its
// pixels), the "Main" badge on the main photo, the caption, and a click that
// opens the full-size viewer through the caller's action.
Item {
    id: card

    property url imageURL
    property real rotationDegrees: 0
    property bool isPrimary: false
    property string caption

    signal openLightbox()

    readonly property size previewSize: PreviewAspectRatio.previewSizeFor(imageURL, rotationDegrees)

    implicitWidth: previewSize.width
    implicitHeight: previewSize.height

    Button {
        id: button
        objectName: "photoPreviewButton"
        anchors.horizontalCenter: parent.horizontalCenter
        width: card.previewSize.width
        height: card.previewSize.height
        padding: 0
        hoverEnabled: true
        HoverHandler { id: pointerHover }
        AppToolTip {
            shown: pointerHover.hovered
            text: "Open larger photo viewer"
            pointer: pointerHover.point.position
        }
        onClicked: card.openLightbox()

        background: RoundedBox {
            radius: 12
            fillStart: Qt.rgba(1, 1, 1, 0.85)
            fillEnd: fillStart
        }

        contentItem: Item {
            ImageThumbnail {
                id: photo
                objectName: "photoPreviewImage"
                anchors.fill: parent
                imageURL: card.imageURL
                maxPixelSize: 1800
                rotationDegrees: card.rotationDegrees
                contentMode: LinuxImageThumbnail.Fit
            }

            Row {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.margins: 8
                spacing: 8

                Rectangle {
                    objectName: "photoPreviewMainBadge"
                    visible: card.isPrimary
                    anchors.verticalCenter: parent.verticalCenter
                    width: mainText.implicitWidth + 14
                    height: mainText.implicitHeight + 6
                    radius: height / 2
                    color: AppPalette.withOpacity(AppPalette.accent, 0.92)
                    Text {
                        id: mainText
                        anchors.centerIn: parent
                        text: "Main"
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.demiBold, 9)
                        color: "white"
                    }
                }
                Text {
                    objectName: "photoPreviewCaption"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.caption
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.medium, 10)
                    color: AppPalette.ink
                }
            }

            RoundedBox {
                anchors.fill: parent
                radius: 12
                borderWidth: 1
                borderColor: Qt.rgba(1, 1, 1, 0.88)
            }

            RoundedBox {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 10
                width: expandGlyph.implicitWidth + 16
                height: width
                radius: width / 2
                fillStart: Qt.rgba(0, 0, 0, 0.58)
                fillEnd: fillStart
                Text {
                    id: expandGlyph
                    anchors.centerIn: parent
                    text: AppSymbols.glyph("arrow.up.left.and.arrow.down.right")
                    textFormat: Text.PlainText
                    font: AppSymbols.font(12)
                    color: "white"
                }
            }
        }
    }
}
