import QtQuick
import QtQuick.Controls
import QuendralMornex

// One photo from disk, decoded down-scaled off the UI thread and cached: a
// light placeholder with a spinner while it loads, a warning symbol when the
// file cannot be read. It fills the frame its caller gives it.
Item {
    id: thumbnail

    property url imageURL
    property real maxPixelSize: 240
    property real rotationDegrees: 0
    property int contentMode: LinuxImageThumbnail.Fit
    /// Rounds the photo and its placeholder without a layer.
    property real cornerRadius: 0
    readonly property int loadState: platformThumbnail.loadState

    LinuxImageThumbnail {
        id: platformThumbnail
        objectName: "platformThumbnail"
        anchors.fill: parent
        imageURL: thumbnail.imageURL
        maxPixelSize: thumbnail.maxPixelSize
        rotationDegrees: thumbnail.rotationDegrees
        contentMode: thumbnail.contentMode
        cornerRadius: thumbnail.cornerRadius
    }

    Rectangle {
        anchors.fill: parent
        visible: platformThumbnail.loadState !== LinuxImageThumbnail.Loaded
        radius: thumbnail.cornerRadius
        color: Qt.rgba(0, 0, 0, 0.05)
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        width: 20
        height: 20
        visible: platformThumbnail.loadState === LinuxImageThumbnail.Loading
        running: visible
    }

    Text {
        objectName: "failureSymbol"
        anchors.centerIn: parent
        visible: platformThumbnail.loadState === LinuxImageThumbnail.Failed
        text: AppSymbols.glyph("exclamationmark.triangle")
        textFormat: Text.PlainText
        font: AppSymbols.font(22)
        color: AppPalette.mutedInk
    }
}
