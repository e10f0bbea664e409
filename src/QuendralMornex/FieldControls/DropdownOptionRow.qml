import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The label of one row of a value dropdown: the title, and a checkmark when it
// is the current value.
Rectangle {
    id: row

    property string title
    property bool isSelected: false
    property color tint: AppPalette.ink

    implicitWidth: 160
    implicitHeight: content.implicitHeight + 10
    radius: 8
    color: Qt.rgba(1, 1, 1, 0.7)

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 5
        anchors.bottomMargin: 5

        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 10)
            color: row.tint
        }
        Text {
            objectName: "optionCheckmark"
            visible: row.isSelected
            text: AppSymbols.glyph("checkmark")
            font: AppSymbols.font(11)
            color: AppPalette.accent
        }
    }
}
