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

        OverflowScrollView {
            id: scroll
            objectName: "massUpdateScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            enabled: !view.applying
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
                AppBusyIndicator {
                    objectName: "massUpdateProgress"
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

    AppDialog {
        objectName: "massUpdateConfirmation"
        width: 460
        title: view.sheet ? view.sheet.confirmationTitle : ""
        message: view.sheet ? view.sheet.confirmationMessage : ""
        buttons: [{title: "Go Back", role: "cancel", name: "massUpdateGoBackButton"},
                  {title: "Continue and Apply", role: "destructive", name: "massUpdateApplyButton"}]
        shown: view.sheet ? view.sheet.showingConfirmation : false
        onButtonPressed: index => index === 0 ? view.sheet.goBack() : view.sheet.continueAndApply()
        // Escape is "Go Back"; a close that follows a button changes nothing more.
        onCancelled: if (view.sheet && view.sheet.showingConfirmation) view.sheet.goBack()
    }
}
