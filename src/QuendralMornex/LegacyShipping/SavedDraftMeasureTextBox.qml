import QtQuick
import QuendralMornex

// One measurement box (a weight part or a dimension) with its unit caption
// inside. Only digits and one point with two decimals get through; the
// cleaned text goes to `textEdited` as it is typed.
Rectangle {
    id: box

    property string text
    property string unitLabel
    property int boxSize: FieldEditorRules.Compact

    signal textEdited(string text)

    width: FieldEditorRules.boxWidth(boxSize)
    implicitHeight: Math.max(input.implicitHeight, caption.implicitHeight) + 17.5
    radius: 10
    color: Qt.rgba(1, 1, 1, 0.92)
    border.width: 1
    border.color: AppPalette.withOpacity(AppPalette.accent, 0.24)

    TextInput {
        id: input
        objectName: "measureInput"
        anchors.left: parent.left
        anchors.leftMargin: 12.5
        anchors.right: caption.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: LegacyShippingEditorTexts.measureText(box.text)
        selectByMouse: true
        clip: true
        font: AppFonts.font(AppFonts.regular, 11)
        color: AppPalette.ink
        onTextEdited: {
            const cleaned = LegacyShippingEditorTexts.measureText(text)
            if (cleaned !== text)
                text = cleaned
            box.textEdited(cleaned)
        }
    }

    Text {
        id: caption
        objectName: "unitCaption"
        anchors.right: parent.right
        anchors.rightMargin: 12.5
        anchors.verticalCenter: parent.verticalCenter
        text: box.unitLabel
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 11)
        color: AppPalette.mutedInk
    }
}
