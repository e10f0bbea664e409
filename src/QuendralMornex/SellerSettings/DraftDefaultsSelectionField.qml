import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// A selection row of the eBay draft defaults card: the selection-only menu
// field of the options (the label, or the muted placeholder while nothing is
// chosen), or, locked, a read-only box with the label or the muted locked
// message; then "Clear" when the owner allows it and something is chosen. The field writes nothing itself: a choice goes to chosen(), "Clear"
// to cleared().
DraftDefaultsRow {
    id: field

    property string selectionLabel
    property string placeholder
    property bool isLocked: false
    property string lockedMessage
    property bool showsClearButton: false
    // Maps of value and label, in menu order.
    property var options: []

    signal chosen(string value)
    signal cleared()

    RowLayout {
        spacing: 8

        Rectangle {
            id: lockedBox
            objectName: "selectionLockedBox"
            visible: field.isLocked
            Layout.fillWidth: true
            implicitHeight: lockedText.implicitHeight + 18
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.74)
            border.width: 1
            border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.2)
            Text {
                id: lockedText
                objectName: "selectionLockedText"
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                verticalAlignment: Text.AlignVCenter
                text: field.selectionLabel.length > 0 ? field.selectionLabel : field.lockedMessage
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: AppFonts.font(AppFonts.medium, 12)
                color: field.selectionLabel.length > 0 ? AppPalette.ink : AppPalette.mutedInk
            }
        }

        SelectionOnlyMenuField {
            visible: !field.isLocked
            Layout.fillWidth: true
            displayText: field.selectionLabel
            isPlaceholder: field.selectionLabel.length === 0
            placeholderText: field.placeholder
            options: field.options
            onChosen: value => field.chosen(value)
        }

        ClearFieldButton {
            objectName: "selectionClearButton"
            visible: field.showsClearButton
            Layout.alignment: Qt.AlignVCenter
            onClicked: field.cleared()
        }
    }
}
