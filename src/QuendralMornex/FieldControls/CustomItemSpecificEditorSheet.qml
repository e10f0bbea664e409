import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The sheet in which the seller types the name and value of a custom item
// specific. It saves nothing itself: `save` (name, value) -> bool is the
// owner's, which reports a refusal through the store's messages; the sheet
// closes only when the save succeeded. While the sheet is up it is where the
// seller is: the store's message shows over it, not behind it in the main
// window, and its OK reads it. The value box takes what the row's own box
// takes: a value longer than eBay takes is kept and marked as the row marks
// it (outline and note), never refused or cut.
Window {
    id: sheet

    required property string sheetTitle
    required property string initialFieldName
    required property string initialValue
    // (fieldName, value) -> true when stored; untrimmed texts, name first.
    required property var save
    // What the store tells, told over this sheet while it is on top.
    required property StoreMessageAlert storeMessages
    // The most characters the value box takes as the seller types: the row's.
    required property int valueMaxLength
    // (fieldName, value) -> the note of a value longer than eBay takes, as the row shows it; empty when it fits.
    required property var valueRefusal
    property string fieldName: initialFieldName
    property string fieldValue: initialValue
    readonly property string shownValueRefusal: sheet.valueRefusal ? sheet.valueRefusal(sheet.fieldName, sheet.fieldValue)
                                                                   : ""
    // Escape belongs to the alert while it is up.
    readonly property bool escapeClosesSheet: !errorAlert.shown

    signal dismissed()

    title: sheetTitle
    modality: Qt.WindowModal
    flags: Qt.Sheet
    width: 560
    height: 340
    minimumWidth: 560
    minimumHeight: 340

    function dismiss() {
        sheet.close()
        sheet.dismissed()
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: AppPalette.surfaceStrong }
            GradientStop { position: 1; color: AppPalette.surfaceSoft }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "customSpecificTitle"
                text: sheet.sheetTitle
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 17)
                color: AppPalette.ink
            }
            Item { Layout.fillWidth: true }
        }
        Text {
            Layout.fillWidth: true
            text: "Custom specifics are preserved on publish, but Quendral Mornex does not validate them against the eBay taxonomy for this category."
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 11)
            color: AppPalette.mutedInk
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                text: "Field Name"
                font: AppFonts.font(AppFonts.demiBold, 11)
                color: AppPalette.ink
            }
            TextField {
                objectName: "customSpecificName"
                Layout.fillWidth: true
                // Typing at once names the specific, as in the other small sheets.
                focus: true
                text: sheet.fieldName
                placeholderText: "Enter custom field name"
                font: AppFonts.font(AppFonts.regular, 12)
                color: AppPalette.ink
                selectionColor: AppPalette.accent
                selectByMouse: true
                leftPadding: 12
                rightPadding: 12
                topPadding: 9
                bottomPadding: 9
                background: Rectangle {
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.92)
                    border.width: 1
                    border.color: AppPalette.withOpacity(AppPalette.accent, 0.24)
                }
                onTextEdited: sheet.fieldName = text
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                text: "Value"
                font: AppFonts.font(AppFonts.demiBold, 11)
                color: AppPalette.ink
            }
            ScrollView {
                id: valueScroll
                Layout.fillWidth: true
                // Three lines are always reserved, and three show at a time.
                Layout.preferredHeight: valueMetrics.height * 3 + 18
                LimitedTextArea {
                    objectName: "customSpecificValue"
                    value: sheet.fieldValue
                    maxLength: sheet.valueMaxLength
                    placeholderText: "Enter value"
                    font: AppFonts.font(AppFonts.regular, 12)
                    color: AppPalette.ink
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 9
                    bottomPadding: 9
                    background: Rectangle {
                        objectName: "customSpecificValueBox"
                        radius: 10
                        color: Qt.rgba(1, 1, 1, 0.92)
                        border.width: 1
                        border.color: FieldEditorRules.boxOutlineColor(sheet.shownValueRefusal.length > 0)
                    }
                    onValueEdited: value => sheet.fieldValue = value
                }
            }
            FieldRefusalNote {
                objectName: "customSpecificValueRefusal"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                refusal: sheet.shownValueRefusal
            }
            FontMetrics {
                id: valueMetrics
                font: AppFonts.font(AppFonts.regular, 12)
            }
            Text {
                text: "Blank values stay local until you set one, and will not be sent to eBay."
                font: AppFonts.font(AppFonts.medium, 10)
                color: AppPalette.mutedInk
            }
        }
        Item { Layout.fillHeight: true }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item { Layout.fillWidth: true }
            PillButton {
                objectName: "customSpecificCancel"
                text: "Cancel"
                pillStyle: AppButtonStyle.ghost
                onClicked: sheet.dismiss()
            }
            PillButton {
                objectName: "customSpecificSave"
                text: "Save"
                pillStyle: AppButtonStyle.primary
                onClicked: {
                    if (sheet.save(sheet.fieldName, sheet.fieldValue))
                        sheet.dismiss()
                }
            }
        }
    }

    StoreMessageAlertDialog {
        id: errorAlert
        parent: sheet.contentItem
        alert: sheet.storeMessages
        hostWindow: sheet
    }
}
