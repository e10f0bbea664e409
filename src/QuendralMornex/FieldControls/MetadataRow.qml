import QtQuick
import QtQuick.Layouts
import QuendralMornex

// A read-only label and value row of the draft metadata sections; the value
// wraps under itself beside a fixed title column.
RowLayout {
    id: row

    property string title
    property string value

    spacing: 8

    Text {
        objectName: "metadataTitle"
        Layout.preferredWidth: 177.5
        Layout.alignment: Qt.AlignTop
        text: row.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.demiBold, 10)
        color: AppPalette.mutedInk
    }
    Text {
        objectName: "metadataValue"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        text: FieldEditorRules.metadataValue(row.value)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 11)
        color: AppPalette.ink
    }
}
