import QtQuick
import QtQuick.Controls
import QuendralMornex

// The outcome of a photo row's last run as a capsule: the identified item, or
// why the row failed (in the danger colour), with everything the run found
// as its tooltip. Shown only while the row has a result.
Rectangle {
    id: tag

    property AppStore store: null
    property string rowID
    property bool isFastID: false
    property var density: ViewDensities.mainWindow
    readonly property RowResultTagModel model: RowResultTagModel {
        store: tag.store
        rowID: tag.rowID
        isFastID: tag.isFastID
    }
    readonly property color tint: model.isFailure ? AppPalette.danger : AppPalette.accent

    visible: model.hasResult
    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: AppPalette.withOpacity(tint, 0.12)
    border.width: 1
    border.color: AppPalette.withOpacity(tint, 0.32)

    Text {
        id: label
        objectName: "rowResultTagTitle"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, tag.width - 16)
        text: tag.model.title
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font: AppFonts.font(AppFonts.medium, 10)
        color: tag.tint
    }

    HoverHandler {
        id: hover
    }
    AppToolTip {
        objectName: "rowResultTagTooltip"
        shown: hover.hovered
        text: tag.model.tooltipText
        delay: 500
    }
}
