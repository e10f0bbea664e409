import QtQuick
import QtQuick.Layouts
import QuendralMornex

// What a queue row whose draft build failed shows in place of its editor: the
// editor's section card in the danger colour, titled "Draft Build Failed",
// with the row's photo count, setup, last attempt and result, on a card of
// its own.
Item {
    id: panel

    // The rows as the draft workflow backend gives them: [{title, value}].
    property var rows: []

    implicitWidth: shell.implicitWidth + 20
    implicitHeight: shell.implicitHeight + 20

    Rectangle {
        objectName: "failedResultCard"
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.stroke, 0.8)
    }

    ListingSectionShell {
        id: shell
        objectName: "failedResultSection"
        x: 10
        y: 10
        title: "Draft Build Failed"
        accent: AppPalette.danger
        fillWidth: false

        ColumnLayout {
            spacing: 6

            Repeater {
                model: panel.rows

                MetadataRow {
                    objectName: "failedResultRow" + index
                    Layout.alignment: Qt.AlignLeft
                    title: modelData.title
                    value: modelData.value
                }
            }
        }
    }
}
