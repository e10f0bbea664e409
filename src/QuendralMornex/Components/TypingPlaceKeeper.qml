import QtQuick

// Keeps the field being typed in, and the ones around it, where they are on
// screen while a part above them in a scrolling column comes, goes or changes
// height (an editor's readiness card, which flips as the seller types): the
// scroll area moves by what the part took or gave back, so the next click
// lands where the seller aimed it. Where the column cannot scroll that far
// (the part goes while the column shows its top), the room it gave back is
// held above the column's content (`heldSpace`, added to its top padding)
// until the seller's typing leaves the column. Without a focused field in the
// column the part moves what lies below it, as the column always did.
QtObject {
    id: keeper

    /// The scroll area's Flickable and the column inside it.
    property Flickable viewport: null
    property Item column: null
    /// What the part above takes of the column: its height and the gap after it, 0 while it is hidden.
    property real space: 0
    /// The room held where the part was; the column adds it to its top padding.
    property real heldSpace: 0

    property real lastSpace: 0

    /// Whether the item with the keyboard focus lies in the column.
    function typingInColumn() {
        const window = column ? column.Window.window : null
        for (let item = window ? window.activeFocusItem : null; item; item = item.parent) {
            if (item === column)
                return true
        }
        return false
    }

    /// Gives back the held room once nobody types in the column: what lies on screen stays if it can.
    function releaseHeldSpace() {
        if (heldSpace <= 0 || typingInColumn())
            return
        const held = heldSpace
        heldSpace = 0
        if (viewport)
            viewport.contentY = Math.max(0, viewport.contentY - held)
    }

    /// Forgets what was held, as another draft is shown from its top.
    function reset() {
        heldSpace = 0
        lastSpace = space
    }

    onSpaceChanged: {
        const change = space - lastSpace
        lastSpace = space
        if (!viewport || change === 0 || !typingInColumn())
            return
        if (change > 0) {
            const fromHeld = Math.min(heldSpace, change)
            heldSpace -= fromHeld
            viewport.contentY += change - fromHeld
        } else {
            const scrolled = Math.min(viewport.contentY, -change)
            viewport.contentY -= scrolled
            heldSpace += -change - scrolled
        }
    }

    property Connections focusWatch: Connections {
        target: keeper.column ? keeper.column.Window.window : null
        function onActiveFocusItemChanged() { Qt.callLater(keeper.releaseHeldSpace) }
    }
    Component.onCompleted: lastSpace = space
}
