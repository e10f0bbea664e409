import QtQuick
import QtQuick.Controls
import QuendralMornex

// Stands in for editor sections of the selected draft that are not built
// yet: a small spinner and what is on its way.
ListingSectionShell {
    id: placeholder

    property string text

    title: "Draft Editor"
    subtitle: ""
    accent: AppPalette.mutedInk
    fillWidth: true

    Row {
        spacing: 8

        AppBusyIndicator {
            objectName: "sectionLoadingProgress"
            anchors.verticalCenter: parent.verticalCenter
            running: placeholder.visible
            width: 14
            height: 14
        }
        Text {
            objectName: "sectionLoadingText"
            anchors.verticalCenter: parent.verticalCenter
            text: placeholder.text
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
    }
}
