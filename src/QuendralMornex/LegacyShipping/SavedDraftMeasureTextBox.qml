import QtQuick
import QuendralMornex

// One measurement box (a weight part or a dimension) with its unit caption
// inside. While it has focus it keeps what the seller types (digits, points
// and commas), so "1," stays until its decimals come; every keystroke sends
// the text read as an amount, digits and one point with two decimals, to
// `textEdited` ("1,25" gives "1.25"). Without focus it shows `text` cleaned,
// or a refused stored value as it stands.
Rectangle {
    id: box

    property string text
    property string unitLabel
    property int boxSize: FieldEditorRules.Compact
    // `text` is a stored value the publish refuses: shown as it stands and outlined.
    property bool isRefused: false

    signal textEdited(string text)

    width: FieldEditorRules.boxWidth(boxSize)
    implicitHeight: Math.max(input.implicitHeight, caption.implicitHeight) + 17.5
    radius: 10
    color: Qt.rgba(1, 1, 1, 0.92)
    border.width: 1
    border.color: FieldEditorRules.boxOutlineColor(box.isRefused)

    StoredTextField {
        id: input
        objectName: "measureInput"
        anchors.left: parent.left
        anchors.leftMargin: 12.5
        anchors.right: caption.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        storedText: box.isRefused ? box.text : LegacyShippingEditorTexts.measureText(box.text)
        keystrokeText: function(typed) { return LegacyShippingEditorTexts.measureKeystrokeText(typed) }
        background: null
        padding: 0
        clip: true
        font: AppFonts.font(AppFonts.regular, 11)
        color: AppPalette.ink

        onTyped: value => box.textEdited(LegacyShippingEditorTexts.measureText(value))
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
