import QtQuick
import QuendralMornex

// The one-line entry of a mass update row. Every keystroke goes to `written`
// (the row's binding sanitises and stores it); meanwhile the field keeps
// what was typed, filtered to an amount when `keepsTypedAmount` ("12," stays
// until its decimals come), or else shows what was stored. Without the focus
// it shows the stored text.
TextInput {
    id: input

    property MassUpdateSheet sheet
    property string storedText
    property bool keepsTypedAmount: false
    property string placeholder

    signal written(string text)

    text: storedText
    selectByMouse: true
    clip: true
    color: enabled ? AppPalette.ink : AppPalette.mutedInk

    onTextEdited: {
        input.written(text)
        const shown = keepsTypedAmount && sheet ? sheet.amountKeystrokeText(text) : storedText
        if (text !== shown) {
            const cursor = cursorPosition
            text = shown
            cursorPosition = Math.min(cursor, text.length)
        }
    }
    onActiveFocusChanged: if (!activeFocus) text = Qt.binding(function() { return input.storedText })

    Text {
        anchors.fill: parent
        verticalAlignment: Text.AlignVCenter
        visible: input.text.length === 0
        text: input.placeholder
        textFormat: Text.PlainText
        font: input.font
        color: AppPalette.withOpacity(AppPalette.mutedInk, 0.7)
        elide: Text.ElideRight
    }
}
