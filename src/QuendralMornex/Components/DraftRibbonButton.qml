import QtQuick
import QtQuick.Controls
import QuendralMornex

// A button of a draft workspace ribbon: every label has the same frame, at
// least 84 and at most 160 points wide and at least 18 high, on one line
// that shrinks to 88 % before it is cut. While `inProgress` a small spinner
// and the progress text stand in for the symbol and title.
PillButton {
    id: control

    property string symbol
    property bool inProgress: false
    property string progressText

    contentItem: Item {
        // What stands before the title: the spinner or the symbol.
        readonly property real leadingWidth: control.inProgress ? 14 + 6
                                             : (control.symbol !== "" ? symbolText.implicitWidth + 6 : 0)
        implicitWidth: Math.max(84, Math.min(160, leadingWidth + title.implicitWidth))
        implicitHeight: Math.max(18, title.implicitHeight)

        Row {
            anchors.centerIn: parent
            spacing: 6

            AppBusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.inProgress
                running: visible
                width: 14
                height: 14
            }
            Text {
                id: symbolText
                anchors.verticalCenter: parent.verticalCenter
                visible: !control.inProgress && control.symbol !== ""
                text: AppSymbols.glyph(control.symbol)
                textFormat: Text.PlainText
                font: AppSymbols.font(control.font.pixelSize > 0 ? control.font.pixelSize + 1 : 13)
                color: control.look.foreground
            }
            Text {
                id: title
                objectName: "draftRibbonButtonTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 160 - parent.parent.leadingWidth)
                text: control.inProgress ? control.progressText : control.text
                textFormat: Text.PlainText
                font: control.font
                color: control.look.foreground
                maximumLineCount: 1
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: font.pointSize > 0 ? font.pointSize * 0.88 : 8
            }
        }
    }
}
