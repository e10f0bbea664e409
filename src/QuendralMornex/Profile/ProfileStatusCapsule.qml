import QtQuick
import QuendralMornex

// The small tinted capsule of the profile sheet ("Selected", "Active",
// "Policies", "Draft Builder Ready"): the text, and a symbol before it when
// one is given, in the tint over the tint's faint fill and outline.
Rectangle {
    id: capsule

    property string text
    property color tint: AppPalette.mutedInk
    /// A design symbol name; empty: text only.
    property string symbol

    implicitWidth: row.implicitWidth + 18
    implicitHeight: row.implicitHeight + 10
    radius: height / 2
    color: AppPalette.withOpacity(tint, 0.12)
    border.width: 1
    border.color: AppPalette.withOpacity(tint, 0.18)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Text {
            visible: capsule.symbol.length > 0
            anchors.verticalCenter: parent.verticalCenter
            text: capsule.symbol.length > 0 ? AppSymbols.glyph(capsule.symbol) : ""
            font: AppSymbols.font(11)
            color: capsule.tint
        }
        Text {
            objectName: capsule.objectName + "Text"
            anchors.verticalCenter: parent.verticalCenter
            text: capsule.text
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: capsule.tint
        }
    }
}
