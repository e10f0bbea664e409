import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The run logs or run results sheet: the folder's files (newest first, with
// Ctrl and Shift clicks for several), the newest selected file line by line,
// deleting after a confirmation, and a copy saved where the seller picks.
// Everything it shows and does is its RunFilesSheet backend's.
Item {
    id: view

    property RunFilesSheet sheet: null

    signal closeRequested()

    implicitWidth: 1180
    implicitHeight: 820

    component PaneCard: Rectangle {
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.55)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.8)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 18
        spacing: 12

        // Header.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "runFilesTitle"
                text: view.sheet ? view.sheet.title : ""
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 24)
                color: AppPalette.ink
            }
            Text {
                text: view.sheet ? view.sheet.subtitle : ""
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.regular, 13)
                color: AppPalette.mutedInk
            }
            Text {
                objectName: "runFilesFolderLine"
                Layout.fillWidth: true
                text: view.sheet ? view.sheet.folderLine : ""
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 11)
                color: AppPalette.mutedInk
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        // Content: the list and the preview.
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 12

            PaneCard {
                Layout.fillHeight: true
                Layout.minimumWidth: 300
                Layout.preferredWidth: 340
                Layout.maximumWidth: 360

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8

                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            text: view.sheet ? view.sheet.listTitle : ""
                            textFormat: Text.PlainText
                            font: AppFonts.font(AppFonts.demiBold, 14)
                            color: AppPalette.ink
                        }
                        Item { Layout.fillWidth: true }
                        PillButton {
                            objectName: "runFilesRefresh"
                            text: "Refresh"
                            pillStyle: AppButtonStyle.ghost
                            onClicked: view.sheet.refresh()
                        }
                    }
                    RowLayout {
                        spacing: 8
                        PillButton {
                            objectName: "runFilesDeleteSelected"
                            text: "Delete Selected"
                            pillStyle: AppButtonStyle.danger
                            enabled: view.sheet !== null && view.sheet.canDeleteSelected
                            onClicked: view.sheet.deleteSelected()
                        }
                        PillButton {
                            objectName: "runFilesDeleteAll"
                            text: "Delete All"
                            pillStyle: AppButtonStyle.danger
                            enabled: view.sheet !== null && view.sheet.canDeleteAll
                            onClicked: view.sheet.deleteAll()
                        }
                    }

                    Text {
                        objectName: "runFilesEmptyText"
                        Layout.topMargin: 4
                        visible: view.sheet !== null && view.sheet.files.count === 0
                        text: view.sheet ? view.sheet.emptyListText : ""
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.regular, 12)
                        color: AppPalette.mutedInk
                    }

                    AppListView {
                        id: fileList
                        objectName: "runFilesList"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: view.sheet !== null && view.sheet.files.count > 0
                        clip: true
                        spacing: 2
                        model: view.sheet ? view.sheet.files : null
                        ScrollBar.vertical: OverflowScrollBar {}

                        delegate: Rectangle {
                            id: fileRow
                            required property int index
                            required property string fileName
                            required property string detail
                            // Re-read whenever the selection changes.
                            readonly property bool selected: {
                                view.sheet.selection.selection
                                return view.sheet.selection.isRowSelected(index)
                            }
                            objectName: "runFileRow_" + index
                            width: ListView.view.width
                            height: rowColumn.implicitHeight + 12
                            radius: 8
                            color: selected ? AppPalette.withOpacity(AppPalette.accent, 0.16) : "transparent"

                            Column {
                                id: rowColumn
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                anchors.leftMargin: 8
                                anchors.rightMargin: 8
                                spacing: 1
                                Text {
                                    width: parent.width
                                    text: fileRow.fileName
                                    textFormat: Text.PlainText
                                    font: AppFonts.font(AppFonts.medium, 12)
                                    color: AppPalette.ink
                                    elide: Text.ElideMiddle
                                }
                                Text {
                                    width: parent.width
                                    text: fileRow.detail
                                    textFormat: Text.PlainText
                                    font: AppFonts.font(AppFonts.regular, 10)
                                    color: AppPalette.mutedInk
                                    elide: Text.ElideRight
                                }
                            }

                            MouseArea {
                                anchors.fill: parent
                                onClicked: mouse => view.sheet.clickFile(fileRow.index,
                                                                         (mouse.modifiers & Qt.ControlModifier) !== 0,
                                                                         (mouse.modifiers & Qt.ShiftModifier) !== 0)
                            }
                        }
                    }
                    Item {
                        Layout.fillHeight: true
                        visible: !fileList.visible
                    }
                }
            }

            PaneCard {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8

                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            objectName: "runFilesPreviewTitle"
                            Layout.fillWidth: true
                            text: view.sheet ? view.sheet.previewTitle : ""
                            textFormat: Text.PlainText
                            font: AppFonts.font(AppFonts.demiBold, 14)
                            color: AppPalette.ink
                            elide: Text.ElideMiddle
                        }
                        PillButton {
                            objectName: "runFilesDownload"
                            text: "Download Selected"
                            pillStyle: AppButtonStyle.secondary
                            enabled: view.sheet !== null && view.sheet.canDownload
                            onClicked: savePanel.exportCopy(view.sheet.shownFileURL, view.sheet.downloadContentTypes)
                        }
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        radius: 10
                        color: Qt.rgba(1, 1, 1, 0.96)
                        border.width: 1
                        border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.15)

                        AppListView {
                            id: previewLines
                            objectName: "runFilesPreview"
                            anchors.fill: parent
                            anchors.margins: 8
                            clip: true
                            model: view.sheet ? view.sheet.preview : null
                            boundsBehavior: Flickable.StopAtBounds
                            ScrollBar.vertical: OverflowScrollBar {}

                            // Lines wrap between words, and inside one only where a
                            // single word is wider than the view.
                            delegate: TextEdit {
                                required property string line
                                objectName: "runFilesPreviewLine"
                                width: ListView.view.width - 12
                                text: line
                                textFormat: TextEdit.PlainText
                                readOnly: true
                                selectByMouse: true
                                wrapMode: TextEdit.Wrap
                                font.family: "DejaVu Sans Mono"
                                font.pixelSize: 12
                                color: AppPalette.ink
                            }
                        }
                    }
                }
            }
        }

        // Footer.
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            PillButton {
                objectName: "runFilesClose"
                text: "Close"
                pillStyle: AppButtonStyle.primary
                onClicked: view.closeRequested()
            }
        }
    }

    FileSavePanel {
        id: savePanel
        objectName: "runFilesSavePanel"
        onExported: destination => view.sheet.downloadSucceeded(destination)
        onExportFailed: message => view.sheet.downloadFailed(message)
    }

    AppDialog {
        id: confirmation
        objectName: "runFilesConfirmDelete"
        title: view.sheet ? view.sheet.confirmationTitle : ""
        message: view.sheet ? view.sheet.confirmationMessage : ""
        buttons: [{title: "Delete", role: "destructive"}, {title: "Cancel", role: "cancel"}]
        shown: view.sheet !== null && view.sheet.showingDeleteConfirmation
        onButtonPressed: index => index === 0 ? view.sheet.confirmDelete() : view.sheet.cancelDelete()
        onCancelled: if (view.sheet) view.sheet.cancelDelete()
    }

    AppDialog {
        id: alert
        objectName: "runFilesAlert"
        title: view.sheet ? view.sheet.alertTitle : ""
        message: view.sheet ? view.sheet.alertMessage : ""
        buttons: [{title: "OK", role: "default"}]
        shown: view.sheet !== null && view.sheet.showingAlert
        onButtonPressed: view.sheet.dismissAlert()
        onCancelled: if (view.sheet) view.sheet.dismissAlert()
    }
}
