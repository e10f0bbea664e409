import QtQuick
import QuendralMornex

// A single-line field bound to one field of a draft's working copy. Every
// keystroke is written through the binding at once (the autosave follows),
// filtered as the binding's field takes it; what the seller typed stays on
// screen while the field has focus (see StoredTextField).
StoredTextField {
    id: field

    property DraftFieldBinding binding

    storedText: binding ? String(binding.value) : ""
    keystrokeText: function(typed) { return field.binding ? field.binding.keystrokeText(typed) : typed }

    onTyped: value => {
        if (binding)
            binding.setValue(value)
    }
}
