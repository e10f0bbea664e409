import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The Fast ID setup's category suggestions: one switch that lets the run
// spend an extra AI request on suggesting an eBay category, with its cost
// warning always shown.
ColumnLayout {
    id: body

    property ContentView contentView
    property var inputs
    readonly property RunSetupRunOptions options: contentView ? contentView.runSetupRunOptions : null
    readonly property var texts: options ? options.categorySuggestionsTexts : ({})

    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 8
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 6

            RowLayout {
                spacing: 8
                Text {
                    objectName: "categorySuggestionsTitle"
                    text: body.texts.title || ""
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 11)
                    color: AppPalette.ink
                }
                Rectangle {
                    objectName: "categorySuggestionsBadge"
                    implicitWidth: badgeText.implicitWidth + 16
                    implicitHeight: badgeText.implicitHeight + 8
                    radius: height / 2
                    color: AppPalette.withOpacity(AppPalette.accent, 0.10)
                    border.width: 1
                    border.color: AppPalette.withOpacity(AppPalette.accent, 0.18)
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: body.texts.badge || ""
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.demiBold, 9)
                        color: AppPalette.accent
                    }
                }
            }
            Text {
                objectName: "categorySuggestionsWarning"
                Layout.fillWidth: true
                text: body.texts.warning || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppFonts.font(AppFonts.medium, 10)
                color: AppPalette.warning
            }
        }
        AppSwitch {
            objectName: "categorySuggestionsSwitch"
            Layout.alignment: Qt.AlignTop
            checked: body.options !== null && body.options.categorySuggestionsEnabled
            focusPolicy: Qt.NoFocus
            // The label is hidden: the word beside the switch says it.
            Accessible.name: stateText.text
            onToggled: if (body.options) body.options.categorySuggestionsEnabled = checked
        }
        Text {
            id: stateText
            objectName: "categorySuggestionsState"
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 6
            text: body.options ? body.options.categorySuggestionsStateText : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.ink
        }
    }
}
