import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The value box of a field with eBay allowed values, with a chevron, an
// optional "Clear" button and, while open, the matching values to pick from.
// Choice-only (allowsCustomValue false): the value changes only by picking,
// Return on a query that names a value, "Clear selection" or "Clear". Custom
// values allowed: the box is a text field whose text is the value and the
// query. Whether it is open is the owner's (isExpanded).
Column {
    id: control

    property string text
    property string placeholder
    property var rawAllowedValues: []
    property bool allowsCustomValue: false
    property bool showClearButton: false
    // Custom mode only; undefined: no limit.
    property var maxLength: undefined
    property bool isExpanded: false
    // The value is one its list refuses: the box is outlined in the danger colour.
    property bool isRefused: false
    property real horizontalPadding: 12.5
    property real verticalPadding: 8.75
    property real iconDimension: 20
    readonly property DraftDropdownFieldController controller: controller

    signal valueEdited(string value)
    signal markInteraction()
    signal toggleExpansion()
    signal collapse()

    spacing: 6
    width: 240

    // Every property is set by now, so the query is seeded from the value.
    Component.onCompleted: {
        controller.handleExpansionChange()
        if (isExpanded)
            Qt.callLater(control.claimFocus)
    }
    onIsExpandedChanged: if (isExpanded) Qt.callLater(control.claimFocus)

    // Escape closes an open list and is the list's alone, never also a
    // sheet's; what was typed stays. The focus stays in the field.
    function takesEscape(event) {
        event.accepted = control.isExpanded && event.key === Qt.Key_Escape
    }
    function closeOnEscape(event) {
        const searching = searchField.activeFocus
        event.accepted = controller.escape()
        if (event.accepted && searching)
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

    DraftDropdownFieldController {
        id: controller
        text: control.text
        rawAllowedValues: control.rawAllowedValues
        allowsCustomValue: control.allowsCustomValue
        isExpanded: control.isExpanded
        onValueEdited: value => control.valueEdited(value)
        onMarkInteraction: control.markInteraction()
        onExpansionToggleRequested: control.toggleExpansion()
        onCollapseRequested: control.collapse()
        // The search field exists only after the redraw that the opening causes.
        onSearchFieldFocusRequested: Qt.callLater(() => {
            if (searchField.visible)
                searchField.forceActiveFocus()
        })
    }

    Rectangle {
        id: box
        objectName: "dropdownBox"
        width: control.width
        implicitHeight: valueRow.implicitHeight + 2 * control.verticalPadding
        height: implicitHeight
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.92)
        border.width: 1
        border.color: FieldEditorRules.boxOutlineColor(control.isRefused)

        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (control.isExpanded)
                    control.markInteraction()
                else
                    controller.openDropdown()
            }
        }

        RowLayout {
            id: valueRow
            anchors.fill: parent
            anchors.leftMargin: control.horizontalPadding
            anchors.rightMargin: control.horizontalPadding
            anchors.topMargin: control.verticalPadding
            anchors.bottomMargin: control.verticalPadding
            spacing: 8

            ImmediateLimitedTextField {
                id: customField
                objectName: "dropdownCustomField"
                visible: control.allowsCustomValue
                Layout.fillWidth: true
                value: control.text
                maxLength: control.maxLength === undefined || control.maxLength === null ? 0 : control.maxLength
                placeholderText: control.placeholder
                background: null
                padding: 0
                font: AppFonts.font(AppFonts.regular, 11)
                color: AppPalette.ink
                selectionColor: AppPalette.accent
                onValueEdited: value => controller.edit(value)
                onActiveFocusChanged: controller.editingChanged(activeFocus)
                Keys.onShortcutOverride: event => control.takesEscape(event)
                onPressed: if (control.isExpanded) control.markInteraction()
            }
            TextField {
                id: searchField
                objectName: "dropdownSearchField"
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
                onPressed: control.markInteraction()
                Keys.onShortcutOverride: event => control.takesEscape(event)
            }
            Text {
                objectName: "dropdownValueText"
                visible: !control.allowsCustomValue && !controller.showsSearchField
                Layout.fillWidth: true
                text: controller.hasValue ? control.text : control.placeholder
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: AppFonts.font(AppFonts.regular, 11)
                color: controller.hasValue ? AppPalette.ink : AppPalette.mutedInk
            }
            AbstractButton {
                id: chevron
                objectName: "dropdownChevron"
                Layout.preferredWidth: control.iconDimension
                Layout.preferredHeight: control.iconDimension
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                AppToolTip { shown: parent.hovered; text: control.isExpanded ? "Hide eBay values" : "Search eBay values"; delay: 600 }
                contentItem: Text {
                    text: AppSymbols.glyph(control.isExpanded ? "chevron.up" : "chevron.down")
                    font: AppSymbols.font(14)
                    color: AppPalette.mutedInk
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: null
                onClicked: controller.toggleExpansion()
            }
            ClearFieldButton {
                objectName: "dropdownClearButton"
                visible: control.showClearButton && controller.hasValue
                horizontalInset: 6
                verticalInset: 2
                onClicked: controller.clear()
            }
        }
    }

    // The values to pick from exist only while open: an editor shows dozens of these fields.
    Loader {
        active: control.isExpanded
        visible: active
        width: control.width
        sourceComponent: Column {
            id: expanded
            objectName: "dropdownList"
            width: control.width
            spacing: 4

            AbstractButton {
                id: clearSelectionRow
                objectName: "dropdownClearSelection"
                visible: controller.showsClearSelection
                width: parent.width
                padding: 0
                focusPolicy: Qt.NoFocus
                contentItem: DropdownOptionRow { title: "Clear selection"; tint: AppPalette.mutedInk }
                background: null
                onClicked: controller.clearSelection()
            }
            Text {
                objectName: "dropdownMessage"
                visible: controller.message.length > 0
                width: parent.width
                text: controller.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppFonts.font(AppFonts.medium, 10)
                color: AppPalette.mutedInk
            }
            AppListView {
                id: optionList
                objectName: "dropdownOptions"
                visible: count > 0
                width: parent.width
                height: Math.min(contentHeight + 2, 110)
                clip: true
                spacing: 4
                topMargin: 1
                bottomMargin: 1
                leftMargin: 1
                rightMargin: 1
                model: controller.options
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: OverflowScrollBar {}
                delegate: AbstractButton {
                    id: optionButton
                    required property int index
                    required property string title
                    required property bool isSelected
                    objectName: "dropdownOption" + optionButton.index
                    width: optionList.width - 2
                    padding: 0
                    focusPolicy: Qt.NoFocus
                    contentItem: DropdownOptionRow { title: optionButton.title; isSelected: optionButton.isSelected }
                    background: null
                    onClicked: controller.pick(optionButton.index)
                }
                footer: Item {
                    width: optionList.width - 2
                    height: footerText.visible ? footerText.implicitHeight : 0
                    Text {
                        id: footerText
                        objectName: "dropdownFooter"
                        visible: controller.footer.length > 0
                        width: parent.width
                        leftPadding: 8
                        rightPadding: 8
                        topPadding: 4
                        bottomPadding: 4
                        text: controller.footer
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: AppFonts.font(AppFonts.medium, 9)
                        color: AppPalette.mutedInk
                    }
                }
            }
        }
    }
}
