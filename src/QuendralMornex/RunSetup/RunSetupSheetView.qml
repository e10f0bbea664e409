import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The run setup sheet: the preset's title and description and, with a
// template in use, its banner; the form's sections in a scrolling column;
// "Cancel", the template controls and "Continue" at the foot. A tap on the
// sheet's background goes to the sheet, which closes an open dropdown on the
// second tap after it opened (the first is the opening tap's own).
Item {
    id: view

    property ContentView contentView
    readonly property RunSetupSheet sheet: contentView ? contentView.runSetupSheet : null
    readonly property RunSetupSheetInputs inputs: contentView ? contentView.runSetupSheetInputs : null

    implicitWidth: 860
    implicitHeight: 760

    MouseArea {
        objectName: "runSetupBackdropTapArea"
        anchors.fill: parent
        onClicked: if (view.sheet) view.sheet.backdropTapped()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 18
        spacing: 12

        // Header.
        Text {
            objectName: "runSetupTitle"
            Layout.fillWidth: true
            text: view.sheet ? view.sheet.setupTitle : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 22)
            color: AppPalette.ink
        }
        Text {
            objectName: "runSetupDescription"
            Layout.fillWidth: true
            visible: view.sheet ? view.sheet.showsDescription : false
            text: view.sheet ? view.sheet.setupDescription : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 12)
            color: AppPalette.mutedInk
        }
        RowLayout {
            objectName: "runSetupTemplateBanner"
            Layout.fillWidth: true
            Layout.topMargin: 2
            Layout.bottomMargin: 2
            visible: view.sheet ? view.sheet.hasTemplateBanner : false
            spacing: 8

            Text {
                objectName: "runSetupTemplateBannerSymbol"
                text: view.sheet ? AppSymbols.glyph(view.sheet.templateBannerSymbol) : ""
                font: AppSymbols.font(12)
                color: AppPalette.warning
            }
            Text {
                objectName: "runSetupTemplateBannerText"
                Layout.fillWidth: true
                text: view.sheet ? view.sheet.templateBannerText : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: AppFonts.font(AppFonts.demiBold, 11)
                color: AppPalette.ink
            }
        }

        // The form.
        OverflowScrollView {
            id: scroll
            objectName: "runSetupFormScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth

            Item {
                width: scroll.availableWidth
                implicitHeight: sections.implicitHeight + 4

                // The form's own background takes the sheet's tap too.
                MouseArea {
                    anchors.fill: parent
                    onClicked: if (view.sheet) view.sheet.backdropTapped()
                }
                RunSetupFormSections {
                    id: sections
                    objectName: "runSetupFormSections"
                    y: 2
                    width: parent.width - 14
                    contentView: view.contentView
                    inputs: view.inputs
                    sheet: view.sheet
                }
            }
        }

        // Footer.
        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            PillButton {
                objectName: "runSetupCancelButton"
                text: "Cancel"
                pillStyle: AppButtonStyle.secondary
                onClicked: view.sheet.cancel()
            }
            // The "Use Template", "Save Template" and "Save as New" controls.
            RunSetupTemplateControls {
                objectName: "runSetupTemplateControls"
                contentView: view.contentView
                inputs: view.inputs
            }
            Item { Layout.fillWidth: true }
            PillButton {
                objectName: "runSetupContinueButton"
                text: "Continue"
                pillStyle: AppButtonStyle.primary
                onClicked: view.sheet.continueToRun()
            }
        }
    }
}
