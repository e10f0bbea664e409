import QtQuick
import QtQuick.Controls
import QuendralMornex

// A titled money box for the best-offer amounts: "$" and a plain field. It
// filters nothing; every keystroke goes to `textEdited` as typed and the
// owner's binding decides what is stored.
Column {
    id: field

    property string title
    property string text
    property bool isEnabled: true

    signal textEdited(string text)

    spacing: 6

    Text {
        objectName: "offerAmountTitle"
        text: field.title
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 10)
        color: field.isEnabled ? AppPalette.ink : AppPalette.withOpacity(AppPalette.mutedInk, 0.62)
    }

    Rectangle {
        objectName: "offerAmountBox"
        width: 212.5
        height: row.implicitHeight + 20
        radius: 10
        color: Qt.rgba(1, 1, 1, field.isEnabled ? 0.92 : 0.74)
        border.width: 1
        border.color: field.isEnabled ? AppPalette.withOpacity(AppPalette.accent, 0.24)
                                      : AppPalette.withOpacity(AppPalette.mutedInk, 0.2)

        Row {
            id: row
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 12.5
            anchors.rightMargin: 12.5
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6

            Text {
                id: currency
                anchors.verticalCenter: parent.verticalCenter
                text: "$"
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 12)
                color: field.isEnabled ? AppPalette.mutedInk : AppPalette.withOpacity(AppPalette.mutedInk, 0.62)
            }
            TextInput {
                objectName: "offerAmountInput"
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - currency.width - row.spacing
                text: field.text
                enabled: field.isEnabled
                selectByMouse: true
                clip: true
                font: AppFonts.font(AppFonts.regular, 11)
                color: field.isEnabled ? AppPalette.ink : AppPalette.mutedInk
                onTextEdited: field.textEdited(text)
            }
        }
    }
}
