import QtQuick
import QuendralMornex

// A blocking condition of the photo intake, as a warning-tinted capsule with
// the warning symbol.
Rectangle {
    id: capsule

    property string text
    property string symbol: "exclamationmark.triangle.fill"
    property color tint: AppPalette.warning

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 12
    radius: height / 2
    color: AppPalette.withOpacity(tint, 0.12)
    border.width: 1
    border.color: AppPalette.withOpacity(tint, 0.18)

    Row {
        id: label
        anchors.centerIn: parent
        spacing: 5

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: AppSymbols.glyph(capsule.symbol)
            textFormat: Text.PlainText
            font: AppSymbols.font(12)
            color: capsule.tint
        }
        Text {
            objectName: "intakeCapsuleText"
            anchors.verticalCenter: parent.verticalCenter
            text: capsule.text
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 11)
            color: capsule.tint
        }
    }
}
