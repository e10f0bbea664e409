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
// never declared straight inside a layout or positioner.
Loader {
    id: help

    property bool shown: false
    property string text
    /// Milliseconds the pointer rests before the card shows.
    property int delay: 0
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
