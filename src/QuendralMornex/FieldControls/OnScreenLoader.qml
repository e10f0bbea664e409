import QtQuick
import QtQuick.Window

// Part of a long editor that exists only while it lies on or near the screen
// of the scroll area around it (`viewport`, a ScrollView's Flickable), or
// holds the keyboard focus. Qt Quick walks every shown item on each frame
// (drawing, hover delivery), scrolled out of sight or not, so the editors'
// rows and cards below the fold would cost every keystroke in the title.
// Away from the screen it stands in at the height its item last had
// (`estimatedHeight` before it was ever made), so the scroll area keeps its
// length and what shows keeps its place. A field that Tab moves to scrolls
// into view, so that Tab walks on through the rows below it. Without
// a viewport the item always exists. Set `shown` rather than `visible` or
// `active`: a part that is not shown takes no room.
Loader {
    id: loader

    property Flickable viewport: null
    property bool shown: true
    property real estimatedHeight: 40
    // How far beyond what the viewport shows parts are made ahead of the scroll.
    property real margin: viewport ? Math.max(160, viewport.height / 2) : 0
    readonly property bool nearScreen: viewport === null || nearViewport
    property bool nearViewport: false
    property real lastHeight: -1
    // Where a part lies is known once the frame's layout is done: until then
    // every row of a new list stands at the top of its column.
    property bool placementPending: false

    function schedulePlacement() {
        if (viewport && shown)
            placementPending = true
    }

    function place() {
        placementPending = false
        if (!viewport || !viewport.contentItem)
            return
        const top = loader.mapToItem(viewport.contentItem, 0, 0).y
        nearViewport = top + loader.height >= viewport.contentY - margin
                       && top <= viewport.contentY + viewport.height + margin
    }

    // Brings the focused field into view, as a seller tabbing down the rows expects.
    function reveal(field) {
        if (!viewport || !viewport.contentItem)
            return
        const top = field.mapToItem(viewport.contentItem, 0, 0).y
        const room = Math.max(0, viewport.contentHeight - viewport.height)
        if (top < viewport.contentY)
            viewport.contentY = Math.min(room, Math.max(0, top - 8))
        else if (top + field.height > viewport.contentY + viewport.height)
            viewport.contentY = Math.min(room, Math.max(0, top + field.height + 8 - viewport.height))
    }

    // A column lays out no child of zero width, and a part without a width of
    // its own takes the width of what it makes: a stand-in of none would lie
    // at the column's top, be made at once and be unmade again in its place.
    width: item ? item.implicitWidth : 1
    visible: shown
    active: shown && (nearScreen || activeFocus)
    height: item ? item.implicitHeight : (!shown ? 0 : lastHeight >= 0 ? lastHeight : estimatedHeight)

    onHeightChanged: {
        if (item)
            lastHeight = height
    }
    onYChanged: schedulePlacement()
    onShownChanged: schedulePlacement()
    onViewportChanged: schedulePlacement()
    // Only a Tab or Backtab scrolls: the focus coming back with the window, or
    // given by a click, leaves the view where the seller put it.
    onActiveFocusChanged: {
        const focused = activeFocus ? loader.Window.activeFocusItem : null
        if (focused && (focused.focusReason === Qt.TabFocusReason || focused.focusReason === Qt.BacktabFocusReason))
            reveal(focused)
    }
    Component.onCompleted: schedulePlacement()

    Connections {
        target: loader.viewport
        function onContentYChanged() { loader.schedulePlacement() }
        function onHeightChanged() { loader.schedulePlacement() }
        function onContentHeightChanged() { loader.schedulePlacement() }
    }
    Connections {
        target: loader.placementPending ? loader.Window.window : null
        function onAfterAnimating() { loader.place() }
    }
}
