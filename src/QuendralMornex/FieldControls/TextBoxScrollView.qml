import QtQuick
import QtQuick.Controls
import QuendralMornex

// The scrolling area of a multi-line text box that sits in a scrolling page.
// The wheel scrolls the box's own text while it can move that way and goes on
// to the page otherwise. A ScrollView would take every notch (a control with
// the wheel enabled accepts it whether or not it can scroll), so the page
// under a box with nothing, or nothing more, to scroll would stand still:
// the box is a plain Flickable that leaves the wheel alone, and the area over
// it decides.
Item {
    id: area

    /// The box's text; it moves into the area's Flickable, which then follows its caret.
    property TextArea textArea
    /// The text's line height; a notch scrolls three lines.
    property real lineHeight: 15
    readonly property Flickable flickable: flick

    onTextAreaChanged: if (textArea) flick.TextArea.flickable = textArea

    Flickable {
        id: flick
        objectName: "textBoxFlickable"
        anchors.fill: parent
        clip: true
        interactive: false
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: OverflowScrollBar {}
    }

    MouseArea {
        objectName: "textBoxWheelArea"
        anchors.fill: parent
        // Clicks and drags reach the text beneath; only the wheel stops here.
        acceptedButtons: Qt.NoButton
        onWheel: wheel => {
            const turn = FieldEditorRules.wheelScroll(flick.contentY, flick.contentHeight, flick.height,
                                                      wheel.angleDelta.y, wheel.pixelDelta.y, area.lineHeight)
            wheel.accepted = turn.moves
            if (turn.moves)
                flick.contentY = turn.offset
        }
    }
}
