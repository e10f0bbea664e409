import QtQuick
import QtQuick.Controls
import QuendralMornex

// One labelled drop-down of the AI usage filter bar: the caption over a
// secondary pill with the current value and a chevron. The menu lists an
// optional "All" entry, a divider when there are options, and the options;
// the chosen one carries a check mark before its title. Choosing runs
// `chosen(index)`, -1 for the "All" entry. The menu is made when it first
// opens: four closed menus were most of what the screen's first show made
// and never showed.
Column {
    id: filter

    property string title
    property string value
    property real minWidth: 112
    /// Each {title, checked}.
    property var options: []
    /// The leading entry for all values ("All Actions"); none when empty.
    property string allTitle
    property bool allChecked: false
    property string namePrefix: "aiUsageFilter"

    signal chosen(int index)

    // The menu closes first, and the choice runs once the click is over: the
    // choice rebuilds the items, the one clicked among them. The check mark
    // follows the filter, not the click.
    function choose(index, item, checkedNow) {
        item.checked = Qt.binding(checkedNow);
        menuLoader.item.close();
        Qt.callLater(() => filter.chosen(index));
    }

    spacing: 4

    Text {
        text: filter.title
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 11)
        color: AppPalette.mutedInk
    }

    PillButton {
        id: button
        objectName: filter.namePrefix + "Button"
        pillStyle: AppButtonStyle.secondary
        width: Math.max(filter.minWidth, implicitWidth)
        contentItem: Row {
            spacing: 8
            Text {
                objectName: filter.namePrefix + "Value"
                width: Math.max(0, button.availableWidth - 8 - chevron.implicitWidth)
                anchors.verticalCenter: parent.verticalCenter
                text: filter.value
                textFormat: Text.PlainText
                font: button.font
                color: button.look.foreground
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                id: chevron
                anchors.verticalCenter: parent.verticalCenter
                text: AppSymbols.glyph("chevron.down")
                textFormat: Text.PlainText
                font: AppSymbols.font(12)
                color: button.look.foreground
            }
        }
        onClicked: {
            menuLoader.active = true;
            menuLoader.item.popup(button, 0, button.height + 4);
        }
    }

    // Made at once when asked for, so that its items go in in the options' order; kept once made.
    Loader {
        id: menuLoader
        active: false
        sourceComponent: menuComponent
    }

    Component {
        id: menuComponent

        AppMenu {
            id: menu
            objectName: filter.namePrefix + "Menu"

            AppMenuItem {
                objectName: filter.namePrefix + "OptionAll"
                visible: filter.allTitle !== ""
                height: visible ? implicitHeight : 0
                text: filter.allTitle
                checkable: true
                checkMarkLeads: true
                checked: filter.allChecked
                // A check mark follows the filter, not the click.
                onTriggered: filter.choose(-1, this, () => filter.allChecked)
            }
            AppMenuSeparator {
                visible: filter.allTitle !== "" && filter.options.length > 0
                height: visible ? implicitHeight : 0
            }
            ModelMenuItems {
                targetMenu: menu
                // After the "All" entry and its divider.
                leadingItemCount: 2
                model: filter.options
                delegate: AppMenuItem {
                    required property var modelData
                    required property int index
                    objectName: filter.namePrefix + "Option_" + index
                    text: modelData.title
                    checkable: true
                    checkMarkLeads: true
                    checked: modelData.checked
                    onTriggered: filter.choose(index, this, () => modelData.checked)
                }
            }
        }
    }
}
