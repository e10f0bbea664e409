import QtQuick
import QtQuick.Layouts
import QuendralMornex

// One best offer amount: its title over a "$" box. The box takes input only
// while offers are active; otherwise it is greyed and keeps its text.
ColumnLayout {
    id: field

    property MassUpdateSheet sheet
    property string title
    property string text
    property bool isEnabled: false

    signal written(string text)

    spacing: 6

    Text {
        text: field.title
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 10)
        color: field.isEnabled ? AppPalette.ink : AppPalette.withOpacity(AppPalette.mutedInk, 0.62)
    }
    MassUpdateEntryBox {
        isEnabled: field.isEnabled
        implicitWidth: 212.5
        implicitHeight: amount.implicitHeight + 17.5

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 11.25
            anchors.rightMargin: 11.25
            spacing: 6

            Text {
                text: "$"
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 11)
                color: field.isEnabled ? AppPalette.mutedInk : AppPalette.withOpacity(AppPalette.mutedInk, 0.62)
            }
            MassUpdateTypedInput {
                id: amount
                objectName: "massUpdateAmount:" + field.title
                Layout.fillWidth: true
                sheet: field.sheet
                enabled: field.isEnabled
                storedText: field.text
                keepsTypedAmount: true
                font: AppFonts.font(AppFonts.regular, 11)
                onWritten: text => field.written(text)
            }
        }
    }
}
