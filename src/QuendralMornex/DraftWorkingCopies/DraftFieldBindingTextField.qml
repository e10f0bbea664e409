import QtQuick
import QtQuick.Controls
import QuendralMornex

// A single-line field bound to one field of a draft's working copy. Every
// keystroke is written through the binding at once (the autosave follows); the
// field keeps showing what the seller typed while it has focus, so "12," stays
// on screen until its decimals come, and shows the stored value again when
// focus leaves or the value changes elsewhere.
TextField {
    id: field

    property DraftFieldBinding binding

    placeholderTextColor: AppPalette.withOpacity(AppPalette.mutedInk, 0.72)
    selectByMouse: true

    function showStoredValue() {
        const stored = binding ? String(binding.value) : ""
        if (text !== stored)
            text = stored
    }

    Component.onCompleted: showStoredValue()
    onActiveFocusChanged: if (!activeFocus) showStoredValue()
    onTextEdited: {
        if (!binding)
            return
        const shown = binding.keystrokeText(text)
        if (shown !== text) {
            const cursor = cursorPosition - (text.length - shown.length)
            text = shown
            cursorPosition = Math.max(0, Math.min(cursor, shown.length))
        }
        binding.setValue(shown)
    }

    Connections {
        target: field.binding
        function onValueChanged() {
            if (!field.activeFocus)
                field.showStoredValue()
        }
    }
}
