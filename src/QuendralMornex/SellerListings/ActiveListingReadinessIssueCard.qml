import QtQuick
import QuendralMornex

// The issues that block an update of the live listing: the count, the first
// four as bullet rows and how many more there are, on a warning-tinted card
// that fills the width it is given.
Item {
    id: card

    property ActiveListingEditBody body

    implicitHeight: column.implicitHeight + 20

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: AppPalette.withOpacity(AppPalette.warning, 0.08)
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.warning, 0.28)
    }

    Column {
        id: column
        x: 12
        y: 10
        width: card.width - 24
        spacing: 6

        Text {
            objectName: "issueCardHeader"
            width: parent.width
            text: card.body ? card.body.issueHeader : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.demiBold, 10)
            color: AppPalette.warning
        }
        Repeater {
            objectName: "issueCardRows"
            model: card.body ? card.body.issueRows : []
            delegate: Row {
                required property string modelData
                width: column.width
                spacing: 6
                Text {
                    id: bullet
                    text: "•"
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 10)
                    color: AppPalette.warning
                }
                Text {
                    objectName: "issueCardRowText"
                    width: parent.width - bullet.implicitWidth - parent.spacing
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: AppFonts.font(AppFonts.medium, 10)
                    color: AppPalette.mutedInk
                }
            }
        }
        Text {
            objectName: "issueCardOverflow"
            visible: text.length > 0
            width: parent.width
            text: card.body ? card.body.overflowLine : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
    }
}
