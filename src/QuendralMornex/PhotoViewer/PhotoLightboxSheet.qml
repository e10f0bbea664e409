import QtQuick
import QtQuick.Controls
import QuendralMornex

// The photo viewer: one photo of a list large, with its caption and a "Main"
// badge for the primary photo; the buttons, the left and right arrow keys and
// the thumbnail strip step through the list, and a click zooms.
Window {
    id: sheet

    required property PhotoLightboxModel model
    /// What the store tells, told over this window while it is the one on top; none: told below.
    property StoreMessageAlert storeMessages: null

    signal dismissed()

    title: model ? model.title : ""
    modality: Qt.WindowModal
    flags: Qt.Sheet
    width: 980
    height: 720
    minimumWidth: 980
    minimumHeight: 720

    function dismiss() {
        sheet.close()
        sheet.dismissed()
    }

    AppBackdropView {
        anchors.fill: parent
    }

    FocusScope {
        id: content
        objectName: "lightboxContent"
        anchors.fill: parent
        anchors.margins: 18
        focus: true

        Keys.onLeftPressed: if (sheet.model) sheet.model.handleMoveCommand(PhotoLightboxModel.Left)
        Keys.onRightPressed: if (sheet.model) sheet.model.handleMoveCommand(PhotoLightboxModel.Right)
        Keys.onUpPressed: if (sheet.model) sheet.model.handleMoveCommand(PhotoLightboxModel.Up)
        Keys.onDownPressed: if (sheet.model) sheet.model.handleMoveCommand(PhotoLightboxModel.Down)

        readonly property bool hasPhoto: sheet.model !== null && sheet.model.hasCurrentItem
        readonly property var current: hasPhoto ? sheet.model.currentItem : ({})

        Column {
            anchors.fill: parent
            spacing: 12

            Item {
                id: header
                width: parent.width
                height: Math.max(titleText.implicitHeight, closeButton.implicitHeight)

                Text {
                    id: titleText
                    anchors.verticalCenter: parent.verticalCenter
                    text: sheet.model ? sheet.model.title : ""
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 20)
                    color: AppPalette.ink
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text {
                        objectName: "lightboxCounter"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: text !== ""
                        text: sheet.model ? sheet.model.counterText : ""
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.medium, 12)
                        color: AppPalette.mutedInk
                    }
                    PillButton {
                        id: closeButton
                        objectName: "lightboxCloseButton"
                        pillStyle: AppButtonStyle.secondary
                        text: "Close"
                        focusPolicy: Qt.NoFocus
                        onClicked: sheet.dismiss()
                    }
                }
            }

            Rectangle {
                objectName: "lightboxPhotoPanel"
                visible: content.hasPhoto
                width: parent.width
                height: parent.height - header.height - navigation.height - strip.height - 3 * 12
                radius: 14
                color: "white"
                clip: true

                ImageThumbnail {
                    id: photo
                    objectName: "lightboxPhoto"
                    anchors.fill: parent
                    anchors.margins: 14
                    imageURL: content.hasPhoto ? content.current.imageURL : ""
                    maxPixelSize: 2800
                    rotationDegrees: content.hasPhoto ? content.current.rotationDegrees : 0
                    contentMode: LinuxImageThumbnail.Fit
                    scale: sheet.model && sheet.model.isZoomed ? 1.6 : 1
                    Behavior on scale { NumberAnimation { duration: 160; easing.type: Easing.InOutQuad } }
                }

                Row {
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 10
                    spacing: 8

                    Rectangle {
                        visible: content.hasPhoto && content.current.isPrimary
                        anchors.verticalCenter: parent.verticalCenter
                        width: mainBadge.implicitWidth + 16
                        height: mainBadge.implicitHeight + 8
                        radius: height / 2
                        color: AppPalette.withOpacity(AppPalette.accent, 0.9)
                        Text {
                            id: mainBadge
                            anchors.centerIn: parent
                            text: "Main"
                            textFormat: Text.PlainText
                            font: AppFonts.font(AppFonts.demiBold, 10)
                            color: "white"
                        }
                    }
                    Text {
                        objectName: "lightboxCaption"
                        anchors.verticalCenter: parent.verticalCenter
                        text: content.hasPhoto ? content.current.caption : ""
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.medium, 12)
                        color: AppPalette.ink
                    }
                }

                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.88)
                }

                TapHandler {
                    onTapped: sheet.model.toggleZoom()
                }
            }

            Item {
                id: navigation
                visible: content.hasPhoto
                width: parent.width
                height: content.hasPhoto ? Math.max(previousButton.implicitHeight, zoomHint.implicitHeight) : 0

                Row {
                    spacing: 8
                    PillButton {
                        id: previousButton
                        objectName: "lightboxPreviousButton"
                        pillStyle: AppButtonStyle.secondary
                        text: AppSymbols.glyph("chevron.left") + " Previous"
                        focusPolicy: Qt.NoFocus
                        enabled: sheet.model ? sheet.model.canGoPrevious : false
                        onClicked: sheet.model.previous()
                    }
                    PillButton {
                        objectName: "lightboxNextButton"
                        pillStyle: AppButtonStyle.secondary
                        text: "Next " + AppSymbols.glyph("chevron.right")
                        focusPolicy: Qt.NoFocus
                        enabled: sheet.model ? sheet.model.canGoNext : false
                        onClicked: sheet.model.next()
                    }
                }
                Text {
                    id: zoomHint
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Click image to zoom"
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.medium, 11)
                    color: AppPalette.mutedInk
                }
            }

            AppListView {
                id: strip
                objectName: "lightboxStrip"
                visible: content.hasPhoto
                width: parent.width
                height: content.hasPhoto ? 84 : 0
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: sheet.model ? sheet.model.items : []

                delegate: Rectangle {
                    id: thumbnailButton
                    required property var modelData
                    required property int index
                    objectName: "lightboxThumbnail_" + index
                    y: 2
                    width: 108
                    height: 76
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.82)
                    border.width: sheet.model && sheet.model.selectedIndex === index ? 2 : 1
                    border.color: sheet.model && sheet.model.selectedIndex === index ? AppPalette.accent : Qt.rgba(1, 1, 1, 0.88)

                    ImageThumbnail {
                        anchors.fill: parent
                        anchors.margins: 2
                        imageURL: thumbnailButton.modelData.imageURL
                        maxPixelSize: 520
                        rotationDegrees: thumbnailButton.modelData.rotationDegrees
                        contentMode: LinuxImageThumbnail.Fit
                    }
                    TapHandler {
                        onTapped: sheet.model.select(thumbnailButton.index)
                    }
                }
            }

            Rectangle {
                objectName: "lightboxNoPhotos"
                visible: !content.hasPhoto
                width: parent.width
                height: parent.height - header.height - 12
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.76)
                Text {
                    anchors.centerIn: parent
                    text: "No photos available"
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.medium, 12)
                    color: AppPalette.mutedInk
                }
            }
        }
    }

    StoreMessageAlertDialog {
        alert: sheet.storeMessages
        hostWindow: sheet
    }
}
