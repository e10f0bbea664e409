import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The searchable dropdown of a listed mass update field: the closed box shows
// the current choice; opened, it becomes a search box over every option the
// query finds, under the clear entry, in a list at most 110 high. Typing only
// filters; a value is written (through the row's own binding, by the sheet's
// dropdowns) when an entry is chosen, when Return names an option, or when the
// clear entry is chosen.
Column {
    id: dropdown

    property MassUpdateDropdowns dropdowns: null
    property string dropdownKey
    property int kind: MassUpdateValueDropdownController.TextRow
    property string value
    // The label of the listed value, else the value.
    property string selectionText: value
    property bool hasOptions: false
    property bool isEnabled: true
    property bool allowChoiceOnlyWhenNoSuggestions: false
    property bool clearRequested: false
    property bool isRequired: false
    property string placeholder
    property string clearSelectionLabel: qsTr("Clear selection")
    property string clearSelectionDisplayText
    readonly property MassUpdateValueDropdownController controller: controller

    spacing: 6
    width: 320

    // Escape closes an open list and is the list's alone, never also the
    // sheet's; the next Escape is the sheet's.
    function takesEscape(event) {
        event.accepted = controller.isExpanded && event.key === Qt.Key_Escape
    }
    function closeOnEscape(event) {
        event.accepted = controller.escape()
        if (event.accepted)
            dropdown.forceActiveFocus()
    }
    Keys.onShortcutOverride: event => dropdown.takesEscape(event)
    Keys.onEscapePressed: event => dropdown.closeOnEscape(event)
    onIsExpandedChanged: if (isExpanded) Qt.callLater(() => focusWatch.claimFocus(controller.showsSearchField ? null : dropdown))
    readonly property bool isExpanded: controller.isExpanded

    DropdownFocusWatch {
        id: focusWatch
        dropdown: dropdown
        isExpanded: controller.isExpanded
        onSellerLeft: controller.searchEditingChanged(false)
    }

    MassUpdateValueDropdownController {
        id: controller
        dropdowns: dropdown.dropdowns
        dropdownKey: dropdown.dropdownKey
        kind: dropdown.kind
        value: dropdown.value
        selectionText: dropdown.selectionText
        hasOptions: dropdown.hasOptions
        isEnabled: dropdown.isEnabled
        allowChoiceOnlyWhenNoSuggestions: dropdown.allowChoiceOnlyWhenNoSuggestions
        clearRequested: dropdown.clearRequested
        isRequired: dropdown.isRequired
        placeholder: dropdown.placeholder
        clearSelectionDisplayText: dropdown.clearSelectionDisplayText
        // The search box exists only after the redraw that the opening causes.
        onSearchFieldFocusRequested: Qt.callLater(() => {
            if (searchField.visible)
                searchField.forceActiveFocus()
        })
    }

    Rectangle {
        id: box
        objectName: dropdown.dropdownKey + "|box"
        width: dropdown.width
        implicitHeight: fieldRow.implicitHeight + 15
        height: implicitHeight
        radius: 10
        color: Qt.rgba(1, 1, 1, dropdown.isEnabled ? 0.92 : 0.74)
        border.width: 1
        border.color: dropdown.isEnabled ? AppPalette.withOpacity(AppPalette.accent, 0.24)
                                         : AppPalette.withOpacity(AppPalette.mutedInk, 0.2)

        MouseArea {
            anchors.fill: parent
            onClicked: controller.tapBox()
        }

        RowLayout {
            id: fieldRow
            anchors.fill: parent
            anchors.leftMargin: 11.25
            anchors.rightMargin: 11.25
            anchors.topMargin: 7.5
            anchors.bottomMargin: 7.5
            spacing: 8

            Text {
                objectName: dropdown.dropdownKey + "|display"
                visible: !controller.showsSearchField
                Layout.fillWidth: true
                text: controller.displayText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: AppFonts.font(AppFonts.regular, 11)
                color: controller.displayTone === MassUpdateValueDropdownController.Danger ? AppPalette.danger
                     : controller.displayTone === MassUpdateValueDropdownController.Ink ? AppPalette.ink
                     : AppPalette.mutedInk
            }
            TextField {
                id: searchField
                objectName: dropdown.dropdownKey + "|search"
                visible: controller.showsSearchField
                Layout.fillWidth: true
                text: controller.searchText
                placeholderText: dropdown.kind === MassUpdateValueDropdownController.ConditionField
                                 ? qsTr("Select value") : dropdown.placeholder
                placeholderTextColor: AppPalette.withOpacity(AppPalette.mutedInk, 0.72)
                background: null
                padding: 0
                font: AppFonts.font(AppFonts.regular, 11)
                color: AppPalette.ink
                selectionColor: AppPalette.accent
                selectByMouse: true
                onTextEdited: controller.searchText = text
                onAccepted: controller.commitSearch()
                // A click into the field starts a search for the current value;
                // the focus it takes when the dropdown opens does not.
                onPressed: if (!activeFocus) controller.searchEditingChanged(true)
                onActiveFocusChanged: if (!activeFocus) controller.searchEditingChanged(false)
                Keys.onShortcutOverride: event => dropdown.takesEscape(event)
            }
            AbstractButton {
                objectName: dropdown.dropdownKey + "|chevron"
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                enabled: controller.mayOpen
                focusPolicy: Qt.NoFocus
                contentItem: Text {
                    text: AppSymbols.glyph(controller.isExpanded ? "chevron.up" : "chevron.down")
                    font: AppSymbols.font(11)
                    color: AppPalette.mutedInk
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: null
                onClicked: controller.pressChevron()
            }
        }
    }

    Text {
        objectName: dropdown.dropdownKey + "|message"
        visible: controller.message.length > 0
        width: dropdown.width
        text: controller.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }

    AppListView {
        id: optionList
        objectName: dropdown.dropdownKey + "|options"
        visible: controller.showsList
        width: dropdown.width
        height: visible ? Math.min(contentHeight + 2, 110) : 0
        clip: true
        spacing: 4
        topMargin: 1
        bottomMargin: 1
        leftMargin: 1
        rightMargin: 1
        // The sheet lists the open dropdown's options; this list shows only while it is the open one.
        model: controller.showsList && dropdown.dropdowns ? dropdown.dropdowns.options : null
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: OverflowScrollBar {}
        // The clear entry is the list's header, and a list keeps its place
        // when its header grows or it is shown again: the entry would open
        // half above the list's top, or wherever the last opening left it.
        function showTop() {
            if (visible)
                positionViewAtBeginning()
        }
        onVisibleChanged: showTop()
        onModelChanged: showTop()
        onHeaderItemChanged: showTop()
        Connections {
            target: optionList.headerItem
            function onHeightChanged() { optionList.showTop() }
        }
        header: Item {
            width: optionList.width - 2
            height: controller.showsClearEntry ? clearEntry.implicitHeight + optionList.spacing : 0
            visible: controller.showsClearEntry
            AbstractButton {
                id: clearEntry
                objectName: dropdown.dropdownKey + "|clear"
                width: parent.width
                padding: 0
                focusPolicy: Qt.NoFocus
                contentItem: DropdownOptionRow {
                    title: dropdown.clearSelectionLabel
                    tint: dropdown.clearRequested ? AppPalette.danger : AppPalette.mutedInk
                }
                background: null
                onClicked: controller.chooseClear()
            }
        }
        delegate: AbstractButton {
            id: optionButton
            required property int index
            required property string value
            required property string label
            required property bool isSelected
            objectName: dropdown.dropdownKey + "|option" + optionButton.index
            width: optionList.width - 2
            padding: 0
            focusPolicy: Qt.NoFocus
            contentItem: DropdownOptionRow { title: optionButton.label; isSelected: optionButton.isSelected }
            background: null
            onClicked: controller.choose(optionButton.value, optionButton.label)
        }
    }
}
