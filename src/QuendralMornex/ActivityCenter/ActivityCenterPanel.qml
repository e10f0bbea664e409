import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The activity centre's floating panel: its header and close button, then
// either the empty state or, in a scroll area of at most 460 points, the
// sections "Active", "Needs Attention" and "Recent", each left out while it
// has nothing. The lists and every action belong to the ActivityCenter backend.
Item {
    id: panel

    property ActivityCenter activityCenter: null

    readonly property bool isEmpty: activityCenter === null || (activityCenter.activeOperations.count === 0
                                    && activityCenter.attentionOperations.count === 0
                                    && activityCenter.recentOperations.count === 0)

    // The panel floats over whatever screen is in front, and its see-through
    // surface colours alone let the buttons beneath show through its text.
    // It is filled as it looked when its shadow was drawn whole under it with
    // a second copy of the panel on top: each stop laid twice over the
    // shadow's colour, in one fill.
    readonly property color shadowColor: AppPalette.withOpacity(AppPalette.shadow, 0.92)
    function layeredFill(surface) {
        return AppPalette.over(surface, AppPalette.over(surface, shadowColor))
    }

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 32

    component OperationSection: ColumnLayout {
        id: section

        property string title
        property var operations: null

        visible: operations !== null && operations.count > 0
        spacing: 8

        Text {
            text: section.title
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 11)
            color: AppPalette.mutedInk
        }

        Repeater {
            model: section.operations

            ActivityCenterOperationRow {
                required property var model
                Layout.fillWidth: true
                activityCenter: panel.activityCenter
                objectName: "operationRow_" + model.operationID
                operationID: model.operationID
                title: model.title
                statusText: model.statusText
                statusColor: model.statusColor
                symbolGlyph: model.symbolGlyph
                progressLine: model.progressLine
                detail: model.detail
                revealTitle: model.revealTitle
                hasLogPath: model.hasLogPath
                endButton: model.endButton
                endButtonTitle: model.endButtonTitle
            }
        }
    }

    SoftShadow {
        anchors.fill: background
        cornerRadius: background.radius
        verticalOffset: 10
        radius: 16
        color: panel.shadowColor
    }
    Rectangle {
        id: background
        objectName: "activityCenterBackground"
        anchors.fill: parent
        radius: 18
        border.width: 1
        border.color: AppPalette.stroke
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: panel.layeredFill(AppPalette.surfaceStrong) }
            GradientStop { position: 1; color: panel.layeredFill(AppPalette.surfaceSoft) }
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                Text {
                    text: "Activity Center"
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 16)
                    color: AppPalette.ink
                }
                Text {
                    Layout.fillWidth: true
                    text: "Runs, publish jobs, sync activity, and recent outcomes."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppFonts.font(AppFonts.medium, 11)
                    color: AppPalette.mutedInk
                }
            }
            AbstractButton {
                objectName: "activityCenterClose"
                implicitWidth: 28
                implicitHeight: 28
                onClicked: panel.activityCenter.close()
                background: Rectangle {
                    radius: 14
                    color: Qt.rgba(1, 1, 1, 0.78)
                }
                contentItem: Text {
                    text: AppSymbols.glyph("xmark")
                    font: AppSymbols.font(13)
                    color: AppPalette.mutedInk
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        Rectangle {
            objectName: "activityCenterEmpty"
            Layout.fillWidth: true
            visible: panel.isEmpty
            implicitHeight: emptyColumn.implicitHeight + 24
            radius: 12
            color: AppPalette.withOpacity(AppPalette.paper, 0.82)
            ColumnLayout {
                id: emptyColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 12
                spacing: 6
                Text {
                    text: "No activity yet"
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 13)
                    color: AppPalette.ink
                }
                Text {
                    Layout.fillWidth: true
                    text: "Build drafts, publish listings, or refresh eBay data to build a visible history here."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppFonts.font(AppFonts.medium, 11)
                    color: AppPalette.mutedInk
                }
            }
        }

        // Its bar shows while the list holds more than the 460 points it
        // shows, and then in a gutter of its own, beside the rows.
        OverflowScrollView {
            id: scroll
            objectName: "activityCenterScroll"
            Layout.fillWidth: true
            visible: !panel.isEmpty
            // The list with its margin of 2 above and below.
            contentHeight: lists.implicitHeight + 4
            implicitHeight: Math.min(460, contentHeight)
            contentWidth: availableWidth

            ColumnLayout {
                id: lists
                y: 2
                width: scroll.availableWidth
                spacing: 12

                OperationSection {
                    objectName: "activeSection"
                    Layout.fillWidth: true
                    title: "Active"
                    operations: panel.activityCenter ? panel.activityCenter.activeOperations : null
                }
                OperationSection {
                    objectName: "attentionSection"
                    Layout.fillWidth: true
                    title: "Needs Attention"
                    operations: panel.activityCenter ? panel.activityCenter.attentionOperations : null
                }
                OperationSection {
                    objectName: "recentSection"
                    Layout.fillWidth: true
                    title: "Recent"
                    operations: panel.activityCenter ? panel.activityCenter.recentOperations : null
                }
            }
        }
    }
}
