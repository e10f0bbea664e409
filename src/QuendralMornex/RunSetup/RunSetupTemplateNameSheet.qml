import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import QuendralMornex

// The small modal window that names a run setup template: a new template's
// name and pin (the save sheet) or a saved template's new name (the rename
// sheet). The name sheet decides everything: whether the name can be
// confirmed, what the confirm does and when the window goes. Closing the
// window any way while it is open cancels, as "Cancel" does.
Window {
    id: sheetWindow

    required property TemplateNameSheet nameSheet
    /// What the store tells, told over this window while it is the one on top; none: told below.
    property StoreMessageAlert storeMessages: null

    readonly property bool isRename: nameSheet !== null && nameSheet.isRename
    readonly property int contentWidth: Math.min(width, nameSheet ? nameSheet.maximumContentWidth : 520)

    title: nameSheet ? nameSheet.title : ""
    modality: Qt.WindowModal
    flags: Qt.Dialog
    width: nameSheet ? nameSheet.idealWidth : 520
    minimumWidth: nameSheet ? nameSheet.minimumWidth : 500
    height: contentColumn.implicitHeight + 44
    minimumHeight: contentColumn.implicitHeight + 44
    color: "white"

    onClosing: if (nameSheet && nameSheet.isOpen) nameSheet.cancel()

    Shortcut {
        sequences: [StandardKey.Cancel]
        context: Qt.WindowShortcut
        onActivated: sheetWindow.close()
    }

    AppBackdropView {
        anchors.fill: parent
    }

    ColumnLayout {
        id: contentColumn
        anchors.top: parent.top
        anchors.topMargin: 22
        anchors.horizontalCenter: parent.horizontalCenter
        width: sheetWindow.contentWidth - 44
        spacing: 18

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8

            Text {
                objectName: "templateNameTitle"
                Layout.fillWidth: true
                text: sheetWindow.nameSheet ? sheetWindow.nameSheet.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppFonts.font(AppFonts.demiBold, 21)
                color: AppPalette.ink
            }
            Text {
                objectName: "templateNameMessage"
                Layout.fillWidth: true
                text: sheetWindow.nameSheet ? sheetWindow.nameSheet.message : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppFonts.font(AppFonts.medium, 12)
                color: AppPalette.mutedInk
            }
        }

        Rectangle {
            objectName: "templateNameCard"
            Layout.fillWidth: true
            implicitHeight: cardColumn.implicitHeight + 36
            radius: 18
            color: Qt.rgba(1, 1, 1, sheetWindow.isRename ? 0.94 : 0.76)
            border.width: 1
            border.color: sheetWindow.isRename ? AppPalette.withOpacity(AppPalette.mutedInk, 0.1) : AppPalette.stroke

            ColumnLayout {
                id: cardColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 18
                spacing: 14

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Text {
                        text: "Template Name"
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.demiBold, 11)
                        color: AppPalette.mutedInk
                    }
                    // Return does nothing here: only the confirm button confirms.
                    TextField {
                        id: nameField
                        objectName: "templateNameField"
                        Layout.fillWidth: true
                        focus: true
                        text: sheetWindow.nameSheet ? sheetWindow.nameSheet.name : ""
                        placeholderText: "Example: Trading Cards Setup"
                        font: AppFonts.font(AppFonts.regular, 13)
                        color: AppPalette.ink
                        placeholderTextColor: AppPalette.mutedInk
                        selectionColor: AppPalette.accent
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 11
                        bottomPadding: 11
                        background: Rectangle {
                            radius: 12
                            color: Qt.rgba(1, 1, 1, 0.92)
                            border.width: 1
                            border.color: AppPalette.withOpacity(AppPalette.accent, 0.24)
                        }
                        onTextEdited: if (sheetWindow.nameSheet) sheetWindow.nameSheet.name = text
                    }
                }

                RowLayout {
                    objectName: "templatePinRow"
                    Layout.fillWidth: true
                    visible: !sheetWindow.isRename
                    spacing: 12

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3

                        Text {
                            Layout.fillWidth: true
                            text: "Pin on workflow landing"
                            textFormat: Text.PlainText
                            font: AppFonts.font(AppFonts.demiBold, 11)
                            color: AppPalette.ink
                        }
                        Text {
                            Layout.fillWidth: true
                            text: "Pinned templates stay at the top of the landing screen for quick reuse."
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: AppFonts.font(AppFonts.medium, 10)
                            color: AppPalette.mutedInk
                        }
                    }
                    AppSwitch {
                        objectName: "templatePinSwitch"
                        Layout.alignment: Qt.AlignVCenter
                        checked: sheetWindow.nameSheet !== null && sheetWindow.nameSheet.isPinned
                        focusPolicy: Qt.NoFocus
                        Accessible.name: "Pin on workflow landing"
                        onToggled: if (sheetWindow.nameSheet) sheetWindow.nameSheet.isPinned = checked
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            PillButton {
                objectName: "templateNameCancel"
                text: "Cancel"
                pillStyle: AppButtonStyle.secondary
                onClicked: if (sheetWindow.nameSheet) sheetWindow.nameSheet.cancel()
            }
            Item {
                Layout.fillWidth: true
            }
            PillButton {
                objectName: "templateNameConfirm"
                text: sheetWindow.nameSheet ? sheetWindow.nameSheet.confirmLabel : "Save Template"
                pillStyle: AppButtonStyle.primary
                enabled: sheetWindow.nameSheet !== null && sheetWindow.nameSheet.canConfirm
                onClicked: if (sheetWindow.nameSheet) sheetWindow.nameSheet.confirm()
            }
        }
    }

    StoreMessageAlertDialog {
        alert: sheetWindow.storeMessages
        hostWindow: sheetWindow
    }
}
