import QtQuick
import QtQuick.Controls
import QuendralMornex

// One photo from disk, decoded down-scaled off the UI thread and cached: a
// light placeholder with a spinner while it loads, a warning symbol when the
// file cannot be read. It fills the frame its caller gives it. The spinner is
// made only while a photo loads, and a grid of many photos leaves it out.
Item {
    id: thumbnail

    property url imageURL
    property real maxPixelSize: 240
    property real rotationDegrees: 0
    property int contentMode: LinuxImageThumbnail.Fit
    /// Rounds the photo and its placeholder without a layer.
    property real cornerRadius: 0
    /// A spinner over the placeholder while the photo loads.
    property bool showsLoadingIndicator: true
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
        // With no photo it paints nothing, yet its clear texture would still
        // be drawn over the whole frame at every frame; faded out it is left
        // out of the frame, and still asks for its photo while shown.
        opacity: loadState === LinuxImageThumbnail.Loaded ? 1 : 0
    }

    Rectangle {
        anchors.fill: parent
        visible: platformThumbnail.loadState !== LinuxImageThumbnail.Loaded
        radius: thumbnail.cornerRadius
        color: Qt.rgba(0, 0, 0, 0.05)
    }

    // One loader for the spinner and the warning, as a thumbnail shows at
    // most one of them: a grid or list makes one object less per photo.
    Loader {
        anchors.centerIn: parent
        sourceComponent: platformThumbnail.loadState === LinuxImageThumbnail.Failed
                         ? failureSymbol
                         : thumbnail.showsLoadingIndicator && platformThumbnail.loadState === LinuxImageThumbnail.Loading
                           ? loadingIndicator
                           : null
    }

    Component {
        id: loadingIndicator
        AppBusyIndicator {
            objectName: "loadingIndicator"
            width: 20
            height: 20
            // A thumbnail on a screen not shown is never asked for and stays
            // loading; its spinner must not turn there, or the window draws
            // frame after frame with nothing changing on screen.
            running: visible
        }
    }

    Component {
        id: failureSymbol
        Text {
            objectName: "failureSymbol"
            text: AppSymbols.glyph("exclamationmark.triangle")
            textFormat: Text.PlainText
            font: AppSymbols.font(22)
            color: AppPalette.mutedInk
        }
    }
}
