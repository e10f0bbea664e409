import QtQuick
import QuendralMornex

// The advisory messages under a legacy shipping service row (destinations
// missing, unsupported or outside the coverage), one line each; nothing when
// there are none. They never block an edit.
Column {
    id: messagesView

    property var messages: []

    visible: messages.length > 0
    leftPadding: 24
    spacing: 4

    Repeater {
        model: messagesView.messages
        Text {
            required property string modelData
            text: modelData
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.danger
        }
    }
}
