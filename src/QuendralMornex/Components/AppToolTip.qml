import QtQuick
import QtQuick.Controls
import QuendralMornex

// A help text in the application's look, for the control it is declared in
// (`AppToolTip { shown: parent.hovered; text: "Clear value"; delay: 600 }`), in place
// of the attached ToolTip, which Qt draws in its own style: a small paper card
// with a thin stroke and a plain shadow above the control, the text in the
// application's face, long texts wrapped at 320 points. The card is made only
// while it is shown, so a list of controls that each have one pays for an
// empty loader each, not for a popup each. It takes no room of its own; it is
// never declared straight inside a layout or positioner. Over a large control
// (a photo) the owner hands it where the pointer rests (`pointer`, in the
// control's coordinates), and the card shows just below and beside it, as a
// desktop's help does, instead of centred over the whole control.
Loader {
    id: help

    property bool shown: false
    property string text
    /// Milliseconds the pointer rests before the card shows.
    property int delay: 0
    /// Where the pointer is on the control as the card shows, or undefined:
    /// above the control's middle.
    property var pointer: undefined
    /// The card while it is shown, else null.
    readonly property ToolTip toolTip: item

    width: 0
    height: 0
    active: shown && text !== ""

    sourceComponent: ToolTip {
        id: tip

        objectName: "appToolTip"
        parent: help.parent
        visible: true
        delay: help.delay
        text: help.text
        topPadding: 6
        bottomPadding: 6
        leftPadding: 10
        rightPadding: 10
        font: AppFonts.font(AppFonts.regular, 11)
        width: Math.min(implicitWidth, 320 + leftPadding + rightPadding)
        // Placed once, as it shows: a card that followed the pointer would
        // slide under it. The control hears of the hover before its handler
        // knows where the pointer is, so the place is taken a turn later.
        function placeBesideThePointer() {
            if (help.pointer === undefined)
                return
            x = help.pointer.x
            y = help.pointer.y + 20
        }
        onAboutToShow: if (help.pointer !== undefined) Qt.callLater(placeBesideThePointer)

        contentItem: Text {
            text: tip.text
            textFormat: Text.PlainText
            font: tip.font
            wrapMode: Text.Wrap
            color: AppPalette.ink
        }

        background: Item {
            CardShadow {
                anchors.fill: parent
                radius: 8
                verticalOffset: 2
            }
            Rectangle {
                anchors.fill: parent
                radius: 8
                color: AppPalette.paper
                border.width: 1
                border.color: AppPalette.stroke
            }
        }
    }
}
