import QtQuick
import QuendralMornex

// Stands in for a screen that is not drawn yet: its title on a plain card.
PanelCard {
    id: placeholder

    property string title

    Text {
        objectName: "placeholderTitle"
        anchors.centerIn: parent
        text: placeholder.title
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 16)
        color: AppPalette.mutedInk
    }
}
