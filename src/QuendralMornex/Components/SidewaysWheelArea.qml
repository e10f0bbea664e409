import QtQuick
import QuendralMornex

// Lies over a table that scrolls sideways: Shift and the wheel move the table
// left and right, as in other desktop tables, while the wheel alone goes on to
// the rows beneath. Presses, drags and hovering reach what lies under it.
MouseArea {
    id: area

    /// The table's sideways scroll area.
    property Flickable flickable
    /// Points a line of a wheel notch moves the table.
    property real lineWidth: 16

    acceptedButtons: Qt.NoButton
    onWheel: wheel => {
        if (!area.flickable || !(wheel.modifiers & Qt.ShiftModifier)) {
            wheel.accepted = false
            return
        }
        // Some systems turn Shift and the wheel into a sideways turn themselves.
        const turn = FieldEditorRules.wheelScroll(area.flickable.contentX, area.flickable.contentWidth,
                                                  area.flickable.width,
                                                  wheel.angleDelta.y !== 0 ? wheel.angleDelta.y : wheel.angleDelta.x,
                                                  wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.pixelDelta.x,
                                                  area.lineWidth)
        wheel.accepted = turn.moves
        if (turn.moves)
            area.flickable.contentX = turn.offset
    }
}
