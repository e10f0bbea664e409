import QtQuick
import QtQuick.Controls
import QuendralMornex

// The group rows: one card per group, in run order, under the title "Groups"
// (or "Group Progress" while a run goes on).
PanelCard {
    id: card

    property PhotoIntake intake: null
    property AppStore store: null
    property PhotoIntakeDragProxy dragProxy: null
    property var density: ViewDensities.mainWindow
    readonly property int groupCount: intake ? intake.rows.count : 0

    Item {
        anchors.fill: parent
        anchors.margins: card.density.sectionPadding

        Text {
            id: title
            objectName: "groupRowsTitle"
            text: card.intake ? card.intake.rowsTitle : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 17)
            color: AppPalette.ink
        }

        ModernEmptyState {
            objectName: "groupRowsEmptyState"
            visible: card.groupCount === 0
            anchors.top: title.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            title: card.intake ? card.intake.rowsEmptyState.title : ""
            systemImage: card.intake ? card.intake.rowsEmptyState.systemImage : ""
            description: card.intake ? card.intake.rowsEmptyState.description : ""
            density: card.density
        }

        AppListView {
            id: list
            objectName: "groupRowsList"
            visible: card.groupCount > 0
            anchors.top: title.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            spacing: 12
            topMargin: 4
            bottomMargin: 4
            boundsBehavior: Flickable.StopAtBounds
            model: card.intake ? card.intake.rows : null
            ScrollBar.vertical: OverflowScrollBar {}

            delegate: GroupRowCard {
                required property var model
                width: list.width - 12
                rowID: model.rowID
                rowNumber: model.rowNumber
                groupTag: model.groupTag
                photoCountTag: model.photoCountTag
                note: model.note
                createdAtText: model.createdAtText
                hasRunActivity: model.hasRunActivity
                isExpanded: model.isExpanded
                removeSelectedTitle: model.removeSelectedTitle
                removeSelectedEnabled: model.removeSelectedEnabled
                removeSelectedTooltip: model.removeSelectedTooltip
                hasQueueStatus: model.hasQueueStatus
                hasRunResult: model.hasRunResult
                queueStatus: model.queueStatus
                intake: card.intake
                store: card.store
                dragProxy: card.dragProxy
                density: card.density
            }
        }
    }
}
