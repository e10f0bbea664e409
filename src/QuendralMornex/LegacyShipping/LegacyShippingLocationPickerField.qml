import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The legacy shipping location picker as the seller sees it: a field with the
// summary and count of the chosen locations, an optional helper line, the
// chosen locations as removable chips, and below the field a popover with a
// search field and the grouped, ticked locations. The popover stays inside
// the window: where the room below the field is too short it opens above the
// field when there is more room there, and its list shortens to the room
// left, every option still in reach by scrolling. The list is the caller's
// text (one location per line): the control shows `text` and hands every edit
// back through textEdited, which the caller stores into `text`.
ColumnLayout {
    id: control

    property string title
    property string text
    property string placeholder
    property int purpose: LegacyShippingLocationPicker.ShipTo
    property string helperText
    property var listingShipToLocations: []
    readonly property LegacyShippingLocationPicker picker: picker

    signal textEdited(string text)

    implicitWidth: 360
    spacing: 6

    LegacyShippingLocationPicker {
        id: picker
        title: control.title
        text: control.text
        placeholder: control.placeholder
        purpose: control.purpose
        helperText: control.helperText
        listingShipToLocations: control.listingShipToLocations
        onTextEdited: value => control.textEdited(value)
        onIsPickerPresentedChanged: {
            if (isPickerPresented)
                popover.open()
            else
                popover.close()
        }
    }

    AbstractButton {
        id: field
        objectName: "locationField"
        Layout.fillWidth: true
        padding: 10
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        onClicked: picker.togglePicker()

        background: Rectangle {
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.92)
            border.width: 1
            border.color: AppPalette.withOpacity(AppPalette.accent, picker.isPickerPresented ? 0.5 : 0.24)
        }

        contentItem: RowLayout {
            spacing: 10

            Text {
                objectName: "fieldCheckBox"
                Layout.alignment: Qt.AlignTop
                text: AppSymbols.glyph(picker.hasSelection ? "checkmark.square.fill" : "square")
                font: AppSymbols.font(18)
                color: picker.hasSelection ? AppPalette.accent : AppPalette.mutedInk
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    objectName: "fieldSummary"
                    Layout.fillWidth: true
                    text: picker.selectedSummary
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: AppFonts.font(AppFonts.demiBold, 12)
                    color: picker.hasSelection ? AppPalette.ink : AppPalette.mutedInk
                }
                Text {
                    objectName: "fieldCount"
                    Layout.fillWidth: true
                    text: picker.fieldCountText
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.regular, 10)
                    color: AppPalette.mutedInk
                }
            }
            Text {
                text: AppSymbols.glyph("chevron.down")
                font: AppSymbols.font(16)
                color: AppPalette.mutedInk
            }
        }

        Popup {
            id: popover
            objectName: "locationPopover"

            /// Room between the field and the window's bottom and top edges, taken as the popover opens.
            property real roomBelow: 0
            property real roomAbove: 0
            readonly property bool opensUpward: implicitHeight > roomBelow && roomAbove > roomBelow

            function measureRoom() {
                const window = field.Window.window
                if (!window)
                    return
                const top = field.mapToItem(null, 0, 0).y
                roomBelow = Math.max(0, window.height - top - field.height - 4 - 8)
                roomAbove = Math.max(0, top - 4 - 8)
            }

            y: opensUpward ? -height - 4 : field.height + 4
            height: Math.min(implicitHeight, opensUpward ? roomAbove : roomBelow)
            width: 390
            padding: 12
            // Qt keeps the popover this far inside the window's edges, wherever the field sits.
            margins: 8
            focus: true
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
            onAboutToShow: measureRoom()
            onOpened: searchField.forceActiveFocus()
            onClosed: picker.isPickerPresented = false

            background: Rectangle {
                radius: 12
                color: "white"
                border.width: 1
                border.color: AppPalette.line
            }

            contentItem: ColumnLayout {
                spacing: 8
                // "Done" is the default action wherever the focus is in the popover.
                Keys.onReturnPressed: picker.done()
                Keys.onEnterPressed: picker.done()

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "popoverTitle"
                            Layout.fillWidth: true
                            text: picker.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: AppFonts.font(AppFonts.demiBold, 13)
                            color: AppPalette.ink
                        }
                        Text {
                            objectName: "popoverCount"
                            text: picker.selectedCountText
                            textFormat: Text.PlainText
                            font: AppFonts.font(AppFonts.regular, 10)
                            color: AppPalette.mutedInk
                        }
                    }
                    PillButton {
                        objectName: "locationClearButton"
                        text: "Clear"
                        pillStyle: AppButtonStyle.ghost
                        focusPolicy: Qt.NoFocus
                        enabled: picker.hasSelection
                        onClicked: picker.clear()
                    }
                    PillButton {
                        objectName: "locationDoneButton"
                        text: "Done"
                        pillStyle: AppButtonStyle.primary
                        focusPolicy: Qt.NoFocus
                        onClicked: picker.done()
                    }
                }
                TextField {
                    id: searchField
                    objectName: "locationSearchField"
                    Layout.fillWidth: true
                    text: picker.searchText
                    placeholderText: "Search locations"
                    placeholderTextColor: AppPalette.withOpacity(AppPalette.mutedInk, 0.72)
                    font: AppFonts.font(AppFonts.regular, 12)
                    color: AppPalette.ink
                    selectionColor: AppPalette.accent
                    selectByMouse: true
                    leftPadding: 10
                    rightPadding: 10
                    // Rounded as the field it opens from, not the style's square box.
                    background: Rectangle {
                        implicitHeight: 34
                        radius: 10
                        color: Qt.rgba(1, 1, 1, 0.92)
                        border.width: 1
                        border.color: AppPalette.withOpacity(AppPalette.accent, searchField.activeFocus ? 0.5 : 0.24)
                    }
                    onTextEdited: picker.searchText = text
                    Keys.onReturnPressed: picker.done()
                    Keys.onEnterPressed: picker.done()
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    color: AppPalette.line
                }
                Text {
                    objectName: "noMatchingLocations"
                    visible: !picker.hasMatches
                    Layout.fillWidth: true
                    Layout.minimumHeight: 160
                    text: "No matching locations."
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: AppFonts.font(AppFonts.medium, 12)
                    color: AppPalette.mutedInk
                }
                AppListView {
                    id: optionList
                    objectName: "locationOptions"
                    visible: picker.hasMatches
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredHeight: Math.min(contentHeight, 330)
                    // A popover shortened to the window's room gives its list what is left.
                    Layout.maximumHeight: 330
                    Layout.minimumHeight: Math.min(contentHeight, 80)
                    clip: true
                    spacing: 4
                    model: picker.options
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: OverflowScrollBar {}
                    delegate: Item {
                        id: entry
                        required property int index
                        required property bool isHeader
                        required property string title
                        required property string code
                        required property bool isSelected
                        width: optionList.width - 12
                        implicitHeight: entry.isHeader ? header.implicitHeight : optionRow.implicitHeight

                        Text {
                            id: header
                            visible: entry.isHeader
                            width: parent.width
                            topPadding: entry.index === 0 ? 0 : 8
                            bottomPadding: 2
                            text: entry.title
                            textFormat: Text.PlainText
                            font: AppFonts.font(AppFonts.demiBold, 10)
                            color: AppPalette.mutedInk
                        }
                        LegacyShippingLocationOptionRow {
                            id: optionRow
                            objectName: "locationOption_" + entry.code
                            visible: !entry.isHeader
                            width: parent.width
                            label: entry.title
                            isSelected: entry.isSelected
                            onClicked: picker.toggleRow(entry.index)
                        }
                    }
                }
            }
        }
    }

    Text {
        objectName: "helperLine"
        visible: control.helperText.length > 0
        Layout.fillWidth: true
        text: control.helperText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.regular, 10)
        color: AppPalette.mutedInk
    }

    AppListView {
        id: chipStrip
        objectName: "selectedLocationStrip"
        visible: picker.hasSelection
        Layout.fillWidth: true
        Layout.preferredHeight: 28
        orientation: ListView.Horizontal
        spacing: 6
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: picker.selectedLocations
        delegate: LegacyShippingLocationChip {
            required property string code
            required label
            objectName: "locationChip_" + code
            y: (chipStrip.height - height) / 2
            onClicked: picker.removeValue(code)
        }
    }
}
