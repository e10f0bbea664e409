import QtQuick
import QtQuick.Controls
import QuendralMornex

// The run setup's additional instructions. Only this editor follows the
// buffer: a keystroke redraws it alone, never the rest of the form, which
// reads the text when it packs a snapshot. The text is kept exactly as typed.
Item {
    id: editor

    property RunSetupInstructionsBuffer buffer

    implicitHeight: Math.max(112, area.implicitHeight + 4)
    implicitWidth: 320

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.9)
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.accent, 0.24)
    }

    // Behind the editor, so a click on it reaches the text.
    Text {
        objectName: "instructionsPlaceholder"
        visible: area.text.length === 0
        x: 14
        y: 12
        width: editor.width - 28
        text: "Add optional profile-wide instructions..."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.regular, 12)
        color: AppPalette.withOpacity(AppPalette.mutedInk, 0.72)
    }

    // The wheel scrolls long instructions, then the sheet around the box.
    TextBoxScrollView {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        lineHeight: instructionsLine.height
        textArea: area

        TextArea {
            id: area
            objectName: "instructionsText"
            text: editor.buffer ? editor.buffer.text : ""
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            background: null
            leftPadding: 10
            rightPadding: 10
            topPadding: 10
            bottomPadding: 10
            font: AppFonts.font(AppFonts.regular, 12)
            color: AppPalette.ink
            selectionColor: AppPalette.accent
            selectByMouse: true
            onTextChanged: if (editor.buffer && text !== editor.buffer.text) editor.buffer.text = text
        }
    }

    FontMetrics {
        id: instructionsLine
        font: AppFonts.font(AppFonts.regular, 12)
    }
}
