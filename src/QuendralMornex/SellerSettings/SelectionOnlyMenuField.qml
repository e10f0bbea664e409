import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// A selection-only menu field: a full-width box drawn like an input field,
// showing the display text (or the muted placeholder) on one line and the
// accent chevron at its end. The whole box opens a menu of the options, at
// least as wide as the box and as wide as its longest option. The field
// writes nothing itself: a choice goes to chosen().
AbstractButton {
    id: field

    property string displayText
    property bool isPlaceholder: false
    property string placeholderText
    /// Maps of value and label, in menu order.
    property var options: []

    signal chosen(string value)

    objectName: "selectionMenuButton"
    implicitWidth: 240
    implicitHeight: Math.max(shownText.implicitHeight, chevron.implicitHeight) + 18
    padding: 0
    focusPolicy: Qt.NoFocus
    onClicked: menu.open()

    background: Rectangle {
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.97)
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.26)
    }
    contentItem: RowLayout {
        spacing: 8
        Text {
            id: shownText
            objectName: "selectionText"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            text: field.isPlaceholder ? field.placeholderText : field.displayText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: AppFonts.font(AppFonts.medium, 13)
            color: field.isPlaceholder ? AppPalette.mutedInk : AppPalette.ink
        }
        Text {
            id: chevron
            Layout.rightMargin: 12
            text: AppSymbols.glyph("chevron.down.circle")
            textFormat: Text.PlainText
            font: AppSymbols.font(15)
            color: AppPalette.accent
        }
    }

    AppMenu {
        id: menu
        objectName: "selectionMenu"
        y: field.height
        minimumWidth: field.width

        ModelMenuItems {
            targetMenu: menu
            model: field.options
            delegate: AppMenuItem {
                required property var modelData
                required property int index
                objectName: "selectionOption_" + index
                text: modelData.label
                onTriggered: field.chosen(modelData.value)
            }
        }
    }
}
