import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The "Mass Update Drafts" sheet: the count of selected drafts, the field
// rows in a scrolling section, "Cancel" and "Save", and the confirmation
// that "Save" asks for. The sheet never shows its outcome: applying closes it.
// While an update of many drafts runs, its progress takes the footer and the
// rows stay as they were applied.
PanelCard {
    id: view

    property MassUpdateSheet sheet
    readonly property bool applying: sheet ? sheet.applying : false

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        ColumnLayout {
            spacing: 2
            Text {
                objectName: "massUpdateTitle"
                text: view.sheet ? view.sheet.title : ""
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 17)
                color: AppPalette.ink
            }
            Text {
                objectName: "massUpdateSubtitle"
                text: view.sheet ? view.sheet.subtitle : ""
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 10)
                color: AppPalette.mutedInk
            }
        }

        ScrollView {
            id: scroll
            objectName: "massUpdateScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            enabled: !view.applying
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn
            contentWidth: availableWidth

            ListingSectionShell {
                width: scroll.availableWidth - 4
                title: "Fields"
                subtitle: "Enable each field you want to set."
                accent: AppPalette.accent
                fillWidth: true

                MassUpdateRowsView {
                    objectName: "massUpdateRows"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    sheet: view.sheet
                }
            }
        }

        RowLayout {
            spacing: 8
            PillButton {
                objectName: "massUpdateCancelButton"
                text: "Cancel"
                pillStyle: AppButtonStyle.ghost
                enabled: !view.applying
                onClicked: view.sheet.cancel()
            }
            Item {
                Layout.fillWidth: true
                visible: !view.applying
            }
            RowLayout {
                objectName: "massUpdateProgress"
                Layout.fillWidth: true
                visible: view.applying
                spacing: 8
                BusyIndicator {
                    running: view.applying
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                }
                Text {
                    objectName: "massUpdateProgressText"
                    text: view.sheet ? view.sheet.applyProgressText : ""
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.medium, 12)
                    color: AppPalette.mutedInk
                }
                AppProgressBar {
                    objectName: "massUpdateProgressBar"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    value: view.sheet ? view.sheet.applyProgress : 0
                }
            }
            PillButton {
                objectName: "massUpdateSaveButton"
                text: "Save"
                pillStyle: AppButtonStyle.primary
                enabled: view.sheet ? view.sheet.canApply : false
                onClicked: view.sheet.save()
            }
        }
    }

    Dialog {
        id: confirmation
        objectName: "massUpdateConfirmation"
        readonly property bool shown: view.sheet ? view.sheet.showingConfirmation : false

        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        anchors.centerIn: Overlay.overlay
        width: 460
        padding: 20
        onShownChanged: shown ? open() : close()
        // Escape is "Go Back"; a close that follows a button changes nothing more.
        onClosed: if (view.sheet && view.sheet.showingConfirmation) view.sheet.goBack()

        background: Rectangle {
            radius: 14
            color: AppPalette.paper
            border.width: 1
            border.color: AppPalette.line
        }
        // One plain column: the texts wrap to the dialog's fixed width.
        contentItem: Column {
            spacing: 14

            Text {
                objectName: "massUpdateConfirmationTitle"
                width: confirmation.availableWidth
                text: view.sheet ? view.sheet.confirmationTitle : ""
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 17)
                color: AppPalette.ink
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "massUpdateConfirmationMessage"
                width: confirmation.availableWidth
                text: view.sheet ? view.sheet.confirmationMessage : ""
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.regular, 13)
                color: AppPalette.mutedInk
                wrapMode: Text.Wrap
            }
            Row {
                anchors.right: parent.right
                spacing: 10
                PillButton {
                    objectName: "massUpdateGoBackButton"
                    text: "Go Back"
                    pillStyle: AppButtonStyle.secondary
                    onClicked: view.sheet.goBack()
                }
                PillButton {
                    objectName: "massUpdateApplyButton"
                    text: "Continue and Apply"
                    pillStyle: AppButtonStyle.danger
                    onClicked: view.sheet.continueAndApply()
                }
            }
        }
    }
}
