import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// A one-line field showing the current choice; opened, it becomes a search
// box over a short list of the options the query finds. Typing narrows the
// list, Return picks the option the query names, a row press picks that row.
// Whether it is open belongs to the owner (isExpanded): the control only asks
// through toggleExpansion() and collapse(), and hands a choice to select().
Column {
    id: control

    property string selectionLabel
    property string selectedValue
    property string placeholder
    // Maps of value and label, or plain texts that are their own value and label.
    property var options: []
    property bool isExpanded: false
    property string emptyOptionsMessage
    property string emptyMatchesMessage
    property string countLabel
    property string expandedHelpText
    property string collapsedHelpText
    property real horizontalPadding: 12
    property real verticalPadding: 10
    property real iconDimension: 20
    readonly property SearchableDropdownController controller: controller
    /// The closed field's height, open or not: what a button beside it centres on.
    readonly property real fieldHeight: box.height

    signal toggleExpansion()
    signal collapse()
    signal select(string value)

    spacing: 6
    width: 240

    Component.onCompleted: {
        controller.appeared()
        if (isExpanded)
            Qt.callLater(control.claimFocus)
    }
    onIsExpandedChanged: if (isExpanded) Qt.callLater(control.claimFocus)

    // Escape closes an open list and is the list's alone, never also a
    // sheet's. The focus stays with the dropdown.
    function takesEscape(event) {
        event.accepted = control.isExpanded && event.key === Qt.Key_Escape
    }
    function closeOnEscape(event) {
        event.accepted = controller.escape()
        if (event.accepted)
            control.forceActiveFocus()
    }
    function claimFocus() {
        if (!controller.showsSearchField)
            focusWatch.claimFocus(control)
    }
    Keys.onShortcutOverride: event => control.takesEscape(event)
    Keys.onEscapePressed: event => control.closeOnEscape(event)

    DropdownFocusWatch {
        id: focusWatch
        dropdown: control
        isExpanded: control.isExpanded
        onSellerLeft: controller.focusLeft()
    }

    SearchableDropdownController {
        id: controller
        options: control.options
        selectionLabel: control.selectionLabel
        selectedValue: control.selectedValue
        placeholder: control.placeholder
        isExpanded: control.isExpanded
        emptyOptionsMessage: control.emptyOptionsMessage
        emptyMatchesMessage: control.emptyMatchesMessage
        countLabel: control.countLabel
        onToggleExpansionRequested: control.toggleExpansion()
        onCollapseRequested: control.collapse()
        onOptionChosen: value => control.select(value)
        // The search box exists only after the redraw that the opening causes.
        onSearchFieldFocusRequested: Qt.callLater(() => {
            if (searchField.visible)
                searchField.forceActiveFocus()
        })
        onSearchFieldFocusReleased: searchField.focus = false
    }

    Rectangle {
        id: box
        objectName: "searchableDropdownBox"
        width: control.width
        implicitHeight: fieldRow.implicitHeight + 2 * control.verticalPadding
        height: implicitHeight
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.92)
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.accent, 0.24)

        MouseArea {
            anchors.fill: parent
            onClicked: controller.tapField()
        }

        RowLayout {
            id: fieldRow
            anchors.fill: parent
            anchors.leftMargin: control.horizontalPadding
            anchors.rightMargin: control.horizontalPadding
            anchors.topMargin: control.verticalPadding
            anchors.bottomMargin: control.verticalPadding
            spacing: 8

            Text {
                objectName: "searchableDropdownValue"
                visible: !controller.showsSearchField
                Layout.fillWidth: true
                text: controller.fieldText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: AppFonts.font(AppFonts.medium, 11)
                color: controller.showsPlaceholder ? AppPalette.mutedInk : AppPalette.ink
            }
            TextField {
                id: searchField
                objectName: "searchableDropdownSearchField"
                hoverEnabled: false
                visible: controller.showsSearchField
                Layout.fillWidth: true
                text: controller.searchText
                placeholderText: control.placeholder
                placeholderTextColor: AppPalette.withOpacity(AppPalette.mutedInk, 0.72)
                background: null
                padding: 0
                font: AppFonts.font(AppFonts.regular, 11)
                color: AppPalette.ink
                selectionColor: AppPalette.accent
                selectByMouse: true
                onTextEdited: controller.searchText = text
                onAccepted: controller.commitSelection()
                Keys.onShortcutOverride: event => control.takesEscape(event)
            }
            AbstractButton {
                id: chevron
                objectName: "searchableDropdownChevron"
                Layout.preferredWidth: control.iconDimension
                Layout.preferredHeight: control.iconDimension
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                AppToolTip { shown: parent.hovered; text: control.isExpanded ? control.expandedHelpText : control.collapsedHelpText; delay: 600 }
                contentItem: Text {
                    text: AppSymbols.glyph(control.isExpanded ? "chevron.up" : "chevron.down")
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
        objectName: "searchableDropdownMessage"
        visible: controller.message.length > 0
        width: control.width
        text: controller.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }

    AppListView {
        id: optionList
        objectName: "searchableDropdownOptions"
        visible: control.isExpanded && count > 0
        width: control.width
        height: Math.min(contentHeight + 2, 110)
        clip: true
        spacing: 4
        topMargin: 1
        bottomMargin: 1
        leftMargin: 1
        rightMargin: 1
        model: controller.filteredOptions
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: OverflowScrollBar {}
        delegate: AbstractButton {
            id: optionButton
            required property int index
            required property string label
            required property bool isSelected
            objectName: "searchableDropdownOption" + optionButton.index
            width: optionList.width - 2
            padding: 0
            focusPolicy: Qt.NoFocus
            contentItem: DropdownOptionRow { title: optionButton.label; isSelected: optionButton.isSelected }
            background: null
            onClicked: controller.choose(optionButton.index)
        }
    }

    Text {
        objectName: "searchableDropdownCountNote"
        visible: controller.countNote.length > 0
        width: control.width
        text: controller.countNote
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 9)
        color: AppPalette.mutedInk
    }
}
