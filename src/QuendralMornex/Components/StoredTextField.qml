import QtQuick
import QtQuick.Controls
import QuendralMornex

// A text field over a stored value that keeps what the seller types while it
// has focus: every keystroke is filtered (`keystrokeText`) and handed on at
// once (`typed`), and the field goes on showing what was typed however the
// owner stores it, so "12," stays on screen until its decimals come. When
// focus leaves, or the stored value changes elsewhere, it shows that value.
TextField {
    id: field

    /// What the field shows while it does not have focus.
    property string storedText
    /// What the field keeps of the text as typed; it may drop characters.
    property var keystrokeText: function(typed) { return typed }

    /// After every keystroke, with what the field keeps.
    signal typed(string value)

    placeholderTextColor: AppPalette.withOpacity(AppPalette.mutedInk, 0.72)
    selectByMouse: true

    function showStoredValue() {
        if (text !== storedText)
            text = storedText
    }

    Component.onCompleted: showStoredValue()
    onActiveFocusChanged: if (!activeFocus) showStoredValue()
    onStoredTextChanged: if (!activeFocus) showStoredValue()
    onTextEdited: {
        const kept = keystrokeText(text)
        if (kept !== text) {
            const cursor = cursorPosition - (text.length - kept.length)
            text = kept
            cursorPosition = Math.max(0, Math.min(cursor, kept.length))
        }
        typed(kept)
    }
}
