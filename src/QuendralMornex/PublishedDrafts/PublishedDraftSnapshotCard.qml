import QtQuick
import QuendralMornex

// One read-only card of the published detail: its title in the accent and a
// label and value row for each line the detail gives it.
ListingSectionShell {
    id: card

    property PublishedDraftDetailRowsModel rows

    fillWidth: false

    Column {
        width: FieldEditorRules.sectionContentWidth(card.width)
        spacing: 6
        Repeater {
            model: card.rows
            delegate: MetadataRow {
                required property string rowTitle
                required property string rowValue
                width: parent.width
                // The card gives each row its width: its value is laid out once, at that width.
                fitsValue: false
                title: rowTitle
                value: rowValue
            }
        }
    }
}
