import QtQuick
import QuendralMornex

// One line of the setup checklist: a check or a dashed circle at the top,
// beside the title and its detail, which wraps over as many lines as it needs.
Row {
    id: row

    property string title
    property string detail
    property bool isComplete: false

    spacing: 8

    Text {
        objectName: row.objectName + "Icon"
        topPadding: 1
        text: AppSymbols.glyph(row.isComplete ? "checkmark.circle.fill" : "circle.dashed")
        font: AppSymbols.font(13)
        color: row.isComplete ? AppPalette.success : AppPalette.warning
    }
    Column {
        width: row.width - x
        spacing: 1
        Text {
            text: row.title
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 11)
            color: AppPalette.ink
        }
        Text {
            objectName: row.objectName + "Detail"
            width: parent.width
            text: row.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.regular, 10)
            color: AppPalette.mutedInk
        }
    }
}
