import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// One group: its header (handle, number and count tags, run tags, creation
// time and buttons), the note editor, and its photos in a strip. While the
// group shows run activity only its run tags and photos remain.
Item {
    id: rowCard

    property string rowID: ""
    property int rowNumber: 0
    property string groupTag: ""
    property string photoCountTag: ""
    property string note: ""
    property string createdAtText: ""
    property bool hasRunActivity: false
    property bool isExpanded: false
    property string removeSelectedTitle: ""
    property bool removeSelectedEnabled: false
    property string removeSelectedTooltip: ""
    property bool hasQueueStatus: false
    property bool hasRunResult: false
    property string queueStatus: ""

    property PhotoIntake intake: null
    property AppStore store: null
    property PhotoIntakeDragProxy dragProxy: null
    property var density: ViewDensities.mainWindow
    /// The card's own state: the note editor is open.
    property bool isNoteEditorPresented: false
    readonly property bool isSingleExpandMode: intake !== null && intake.isSingleExpandMode
    readonly property bool isRunning: intake !== null && intake.isRunningRows
    readonly property bool showsDetails: !hasRunActivity && isExpanded

    objectName: "groupRow_" + rowNumber
    implicitHeight: content.implicitHeight + 20

    // A group taken away while it is dragged (the rows replaced under it)
    // ends its drag, so that no badge is left following nothing.
    Component.onDestruction: {
        if (rowDrag && rowDrag.active && dragProxy !== null) {
            dragProxy.cancel()
            if (intake !== null) intake.endDrag()
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(1, 1, 1, 0.66)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.82)

        // A click on the free area expands a collapsed card in single-expand mode.
        TapHandler {
            onTapped: if (rowCard.isSingleExpandMode && !rowCard.isExpanded) rowCard.intake.toggleRowExpansion(rowCard.rowID)
        }
    }

    // Photos dropped on the card's free area join the end of the group; a
    // group dragged over it takes its place.
    PhotoDropArea {
        objectName: "groupRowDropArea_" + rowCard.rowNumber
        anchors.fill: parent
        kind: PhotoDropTarget.Row
        dragState: rowCard.intake ? rowCard.intake.dragState : null
        actions: rowCard.intake ? rowCard.intake.dropActions : null
        rowID: rowCard.rowID

        PhotoDropArea {
            anchors.fill: parent
            kind: PhotoDropTarget.RowImage
            dragState: rowCard.intake ? rowCard.intake.dragState : null
            actions: rowCard.intake ? rowCard.intake.dropActions : null
            rowID: rowCard.rowID
        }
    }

    ColumnLayout {
        id: content
        x: 10
        y: 10
        width: rowCard.width - 20
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Rectangle {
                objectName: "groupRowHandle_" + rowCard.rowNumber
                visible: !rowCard.hasRunActivity
                implicitWidth: handleGlyph.implicitWidth + 12
                implicitHeight: handleGlyph.implicitHeight + 8
                radius: 7
                color: Qt.rgba(1, 1, 1, 0.6)
                AppToolTip { shown: handleHover.hovered; text: "Drag to reorder groups" }

                Text {
                    id: handleGlyph
                    anchors.centerIn: parent
                    text: AppSymbols.glyph("line.3.horizontal")
                    textFormat: Text.PlainText
                    font: AppSymbols.font(11)
                    color: AppPalette.mutedInk
                }
                HoverHandler { id: handleHover }
                DragHandler {
                    id: rowDrag
                    target: null
                    // The scrolling list around it never takes the drag over.
                    grabPermissions: PointerHandler.CanTakeOverFromAnything
                    enabled: rowCard.dragProxy !== null
                    onActiveChanged: {
                        if (active) {
                            rowCard.intake.beginRowDrag(rowCard.rowID)
                            rowCard.dragProxy.begin(["text/uri-list"], centroid.scenePosition, rowCard.groupTag)
                        } else {
                            // The drop may take this delegate away: nothing of it is read after.
                            const intake = rowCard.intake
                            rowCard.dragProxy.finish()
                            intake.endDrag()
                        }
                    }
                    onCentroidChanged: if (active) rowCard.dragProxy.moveTo(centroid.scenePosition)
                }
            }
            RowTag {
                objectName: "groupRowNumberTag_" + rowCard.rowNumber
                visible: !rowCard.hasRunActivity
                title: rowCard.groupTag
            }
            RowTag {
                objectName: "groupRowCountTag_" + rowCard.rowNumber
                visible: !rowCard.hasRunActivity
                title: rowCard.photoCountTag
            }
            RowQueueStatusTag {
                objectName: "groupRowQueueStatus_" + rowCard.rowNumber
                visible: rowCard.hasQueueStatus
                status: rowCard.hasQueueStatus ? rowCard.queueStatus : "queued"
            }
            RowResultTag {
                objectName: "groupRowResult_" + rowCard.rowNumber
                visible: rowCard.hasRunResult
                store: rowCard.store
                rowID: rowCard.rowID
                isFastID: rowCard.intake !== null && rowCard.intake.workflowStyle === "fastID"
                density: rowCard.density
            }
            Item { Layout.fillWidth: true }

            AppToolButton {
                objectName: "groupRowChevron_" + rowCard.rowNumber
                visible: rowCard.isSingleExpandMode
                symbol: rowCard.isExpanded ? "chevron.down.circle.fill" : "chevron.right.circle"
                tint: rowCard.isExpanded ? AppPalette.accent : AppPalette.mutedInk
                onClicked: rowCard.intake.toggleRowExpansion(rowCard.rowID)
            }
            Text {
                visible: rowCard.showsDetails
                text: rowCard.createdAtText
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.regular, 10)
                color: AppPalette.mutedInk
            }
            // The buttons and the note editor are made only while they show:
            // each button carries a drop shadow, and a run shows the group
            // rows afresh in a card of their own, where no group shows them.
            Loader {
                active: rowCard.showsDetails
                visible: active
                sourceComponent: PillButton {
                    objectName: "groupRowNoteButton_" + rowCard.rowNumber
                    pillStyle: AppButtonStyle.note
                    enabled: !rowCard.isRunning
                    text: rowCard.isNoteEditorPresented ? "Remove Group Note" : "Add Group Note"
                    onClicked: {
                        if (rowCard.isNoteEditorPresented) rowCard.intake.setRowNote(rowCard.rowID, "")
                        rowCard.isNoteEditorPresented = !rowCard.isNoteEditorPresented
                    }
                }
            }
            Loader {
                active: rowCard.showsDetails
                visible: active
                sourceComponent: PillButton {
                    objectName: "groupRowRemoveSelected_" + rowCard.rowNumber
                    pillStyle: AppButtonStyle.ghost
                    enabled: rowCard.removeSelectedEnabled
                    text: rowCard.removeSelectedTitle
                    hoverEnabled: true
                    AppToolTip { shown: parent.hovered; text: rowCard.removeSelectedTooltip }
                    onClicked: rowCard.intake.removeSelectedFromRow(rowCard.rowID)
                }
            }
            Loader {
                active: rowCard.showsDetails
                visible: active
                sourceComponent: PillButton {
                    objectName: "groupRowRemove_" + rowCard.rowNumber
                    pillStyle: AppButtonStyle.danger
                    enabled: !rowCard.isRunning
                    text: "Remove Group"
                    onClicked: rowCard.intake.removeRow(rowCard.rowID)
                }
            }
        }

        Loader {
            Layout.fillWidth: true
            active: rowCard.showsDetails && rowCard.isNoteEditorPresented
            visible: active
            sourceComponent: Rectangle {
                objectName: "groupRowNoteEditor_" + rowCard.rowNumber
                implicitHeight: noteColumn.implicitHeight + 18
                radius: 12
                color: Qt.rgba(1, 1, 1, 0.56)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.86)

                Column {
                    id: noteColumn
                    x: 9
                    y: 9
                    width: parent.width - 18
                    spacing: 6

                    RowLayout {
                        width: parent.width
                        Text {
                            text: AppSymbols.glyph("note.text")
                            textFormat: Text.PlainText
                            font: AppSymbols.font(11)
                            color: AppPalette.ink
                        }
                        Text {
                            text: "Group Note"
                            textFormat: Text.PlainText
                            font: AppFonts.font(AppFonts.demiBold, 11)
                            color: AppPalette.ink
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            text: "Used while building drafts"
                            textFormat: Text.PlainText
                            font: AppFonts.font(AppFonts.medium, 10)
                            color: AppPalette.mutedInk
                        }
                    }
                    TextArea {
                        id: noteField
                        objectName: "groupRowNoteField_" + rowCard.rowNumber
                        width: parent.width
                        placeholderText: "Add note for this group..."
                        text: rowCard.note
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        enabled: !rowCard.isRunning
                        font: AppFonts.font(AppFonts.regular, 11)
                        color: AppPalette.ink
                        leftPadding: 10
                        rightPadding: 10
                        topPadding: 8
                        bottomPadding: 8
                        // Two to four lines, then it scrolls.
                        height: Math.min(Math.max(implicitHeight, 2 * 15 + 16), 4 * 15 + 16)
                        background: Rectangle {
                            radius: 10
                            color: Qt.rgba(1, 1, 1, 0.94)
                            border.width: 1
                            border.color: AppPalette.withOpacity(AppPalette.accent, 0.28)
                        }
                        // Stored as it is typed; the store drops a blank note.
                        onTextChanged: if (activeFocus && text !== rowCard.note) rowCard.intake.setRowNote(rowCard.rowID, text)
                    }
                }
            }
        }

        AppListView {
            id: strip
            objectName: "groupRowStrip_" + rowCard.rowNumber
            Layout.fillWidth: true
            Layout.preferredHeight: rowCard.density.rowImageStripHeight
            orientation: ListView.Horizontal
            spacing: 10
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.horizontal: OverflowScrollBar {}
            model: RowPhotosModel {
                intake: rowCard.intake
                rowID: rowCard.rowID
            }

            delegate: Item {
                id: photo
                required property string imageID
                required property string originalFilename
                required property url imageURL
                required property int rotationDegrees
                required property bool isSelected
                objectName: "groupRowPhoto_" + rowCard.rowNumber + "_" + originalFilename
                width: rowCard.density.rowCardWidth
                height: strip.height - 4
                y: 2

                ReadOnlyImageCard {
                    anchors.fill: parent
                    imageURL: photo.imageURL
                    originalFilename: photo.originalFilename
                    rotationDegrees: photo.rotationDegrees
                    isSelected: photo.isSelected
                    density: rowCard.density
                }
                TapHandler {
                    onTapped: rowCard.intake.toggleRowPhotoSelection(rowCard.rowID, photo.imageID)
                }
                DragHandler {
                    target: null
                    // The scrolling list around it never takes the drag over.
                    grabPermissions: PointerHandler.CanTakeOverFromAnything
                    enabled: rowCard.dragProxy !== null
                    onActiveChanged: {
                        if (active) {
                            rowCard.intake.beginRowPhotoDrag(rowCard.rowID, photo.imageID)
                            rowCard.dragProxy.begin(["text/plain"], centroid.scenePosition, "")
                        } else {
                            // The drop may take this delegate away: nothing of it is read after.
                            const intake = rowCard.intake
                            rowCard.dragProxy.finish()
                            intake.endDrag()
                        }
                    }
                    onCentroidChanged: if (active) rowCard.dragProxy.moveTo(centroid.scenePosition)
                }
                // Photos dropped here land in front of this photo.
                PhotoDropArea {
                    anchors.fill: parent
                    kind: PhotoDropTarget.RowImage
                    dragState: rowCard.intake ? rowCard.intake.dragState : null
                    actions: rowCard.intake ? rowCard.intake.dropActions : null
                    rowID: rowCard.rowID
                    targetImageID: photo.imageID
                }
            }
        }
    }
}
