import QtQuick
import QtQuick.Controls
import QuendralMornex

// The rounded search field of the draft ribbons. The text is the caller's
// and only shown here: a keystroke or the clear button reports the new text
// through edited(), and the caller's value comes back through `text`, whose
// binding nothing here replaces, so a reset elsewhere ("Clear Filters")
// empties the field. The clear button shows only while it holds more than
// blanks.
Rectangle {
    id: field

    property string placeholder
    property string text

    signal edited(string text)

    implicitWidth: 220
    implicitHeight: Math.max(input.implicitHeight, 16) + 18
    radius: 10
    color: AppPalette.withOpacity(AppPalette.paper, 0.96)
    border.width: 1
    border.color: AppPalette.line

    Row {
        anchors.fill: parent
        anchors.leftMargin: 11
        anchors.rightMargin: 11
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        spacing: 8

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: AppSymbols.glyph("magnifyingglass")
            textFormat: Text.PlainText
            font: AppSymbols.font(12)
            color: AppPalette.mutedInk
        }

        TextField {
            id: input
            objectName: "ribbonSearchInput"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 12 - 8 - (clearButton.visible ? clearButton.width + 8 : 0)
            placeholderText: field.placeholder
            text: field.text
            font: AppFonts.font(AppFonts.regular, 12)
            color: AppPalette.ink
            background: null
            padding: 0
            onTextEdited: field.edited(text)
        }

        Text {
            id: clearButton
            objectName: "ribbonSearchClear"
            anchors.verticalCenter: parent.verticalCenter
            visible: FieldEditorRules.hasText(field.text)
            text: AppSymbols.glyph("xmark.circle.fill")
            textFormat: Text.PlainText
            font: AppSymbols.font(12)
            color: AppPalette.mutedInk

            TapHandler {
                onTapped: field.edited("")
            }
        }
    }
}
