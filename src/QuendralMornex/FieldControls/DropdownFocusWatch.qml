import QtQuick
import QuendralMornex

// Closes an open dropdown's list as a desktop list closes when the seller
// leaves it: the keyboard focus moves to anything outside the dropdown (Tab,
// Shift+Tab, a click into another field), or a click lands anywhere outside
// it, on something that takes no focus as well (a heading, an empty list, a
// card's background). A window that loses the focus as a whole keeps the
// list. Only the open dropdown watches, so an editor of many fields pays for one.
Item {
    id: watch

    // The dropdown: what counts as inside it.
    property Item dropdown
    property bool isExpanded: false

    /// The seller left the open dropdown: the focus moved out, or a click outside it is over.
    signal sellerLeft()

    PressOutsideWatch {
        item: watch.dropdown
        active: watch.isExpanded
        onClickedOutside: watch.sellerLeft()
    }

    visible: false

    function holds(item) {
        for (let candidate = item; candidate; candidate = candidate.parent) {
            if (candidate === watch.dropdown)
                return true
        }
        return false
    }
    /// After the opening's redraw: a list opened while the focus is elsewhere
    /// takes it (`fallback`, when no field of its own asks for it first), so
    /// that Escape and Tab reach it.
    function claimFocus(fallback) {
        const focused = watch.Window.activeFocusItem
        if (watch.isExpanded && fallback && !(focused && watch.holds(focused)))
            fallback.forceActiveFocus()
    }

    // Whether the focus was inside when it last moved: only focus that
    // leaves the dropdown closes it, never focus that moves elsewhere while
    // the list opens (another list closing, before this one takes it).
    property bool focusWasInside: false
    onIsExpandedChanged: focusWasInside = isExpanded && holds(watch.Window.activeFocusItem)

    // After the change that moved the focus, never inside it: the focus may
    // move while the owner is still deciding which list is open.
    function reportIfLeft() {
        const focused = watch.Window.activeFocusItem
        if (watch.isExpanded && focused && !watch.holds(focused))
            watch.sellerLeft()
    }

    Connections {
        target: watch.isExpanded ? watch.Window.window : null
        function onActiveFocusItemChanged() {
            const focused = watch.Window.activeFocusItem
            const inside = focused !== null && watch.holds(focused)
            if (watch.focusWasInside && focused && !inside)
                Qt.callLater(watch.reportIfLeft)
            if (focused)
                watch.focusWasInside = inside
        }
    }
}
