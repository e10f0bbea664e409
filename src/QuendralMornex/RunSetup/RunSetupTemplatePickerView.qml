import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The template picker's content: header, search and sort, the table of
// templates (or why it is empty), and Cancel / Use Selected. The picker
// decides everything; this only draws it and hands clicks back.
Item {
    id: view

    property RunSetupTemplatePicker picker

    component SortPill: AbstractButton {
        id: pill
        required property string option
        property RunSetupTemplatePicker picker
        readonly property bool current: picker !== null && picker.sortOption === option
        objectName: "templatePickerSortButton:" + option
        leftPadding: 14
        rightPadding: 14
        topPadding: 9
        bottomPadding: 9
        onClicked: if (pill.picker) pill.picker.sortOption = pill.option
        contentItem: Text {
            text: pill.option
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 12)
            color: pill.current ? "white" : AppPalette.ink
        }
        background: Rectangle {
            radius: height / 2
            color: pill.current ? AppPalette.accent : Qt.rgba(1, 1, 1, 0.98)
            border.width: 1
            border.color: pill.current ? AppPalette.withOpacity(AppPalette.accent, 0.24)
                                       : AppPalette.withOpacity(AppPalette.mutedInk, 0.12)
        }
    }

    component ColumnTitle: Text {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Qt.font({family: AppFonts.font(AppFonts.demiBold, 11).family,
                       weight: AppFonts.font(AppFonts.demiBold, 11).weight,
                       pixelSize: AppFonts.font(AppFonts.demiBold, 11).pixelSize,
                       letterSpacing: 0.7, capitalization: Font.AllUppercase})
        color: AppPalette.mutedInk
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 22
        spacing: 18

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                objectName: "templatePickerTitle"
                Layout.fillWidth: true
                text: view.picker ? view.picker.title : ""
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 28)
                color: AppPalette.ink
            }
            Text {
                Layout.fillWidth: true
                text: view.picker ? view.picker.subtitle : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: AppFonts.font(AppFonts.medium, 13)
                color: AppPalette.mutedInk
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: searchRow.implicitHeight + 20
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.98)
                border.width: 1
                border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.12)

                RowLayout {
                    id: searchRow
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    anchors.topMargin: 10
                    anchors.bottomMargin: 10
                    spacing: 10
                    Text {
                        text: AppSymbols.glyph("magnifyingglass")
                        font: AppSymbols.font(13)
                        color: AppPalette.mutedInk
                    }
                    TextField {
                        id: searchField
                        objectName: "templatePickerSearchField"
                        Layout.fillWidth: true
                        focus: true
                        placeholderText: "Search templates"
                        font: AppFonts.font(AppFonts.regular, 13)
                        color: AppPalette.ink
                        leftPadding: 0
                        rightPadding: 0
                        topPadding: 0
                        bottomPadding: 0
                        background: null
                        text: view.picker ? view.picker.searchText : ""
                        onTextEdited: if (view.picker) view.picker.searchText = text
                    }
                }
            }

            RowLayout {
                spacing: 8
                Text {
                    text: "Sort"
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 12)
                    color: AppPalette.mutedInk
                }
                Repeater {
                    model: view.picker ? view.picker.sortOptions : []
                    delegate: SortPill {
                        required property string modelData
                        option: modelData
                        picker: view.picker
                    }
                }
            }
        }

        Rectangle {
            id: table
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 18
            color: Qt.rgba(1, 1, 1, 0.96)
            border.width: 1
            border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.1)
            clip: true

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 1
                spacing: 0

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: headerRow.implicitHeight + 24
                    // Rounded at the top to follow the card's corners, square at the bottom.
                    radius: 17
                    color: AppPalette.soft
                    Rectangle {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: parent.radius
                        color: parent.color
                    }
                    RowLayout {
                        id: headerRow
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        spacing: 16
                        ColumnTitle { Layout.fillWidth: true; text: "Template Name" }
                        ColumnTitle { Layout.preferredWidth: 320; text: "Details" }
                        ColumnTitle { Layout.preferredWidth: 110; text: "Last Used" }
                        ColumnTitle { Layout.preferredWidth: 30; text: ""; horizontalAlignment: Text.AlignHCenter }
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: AppPalette.withOpacity(AppPalette.mutedInk, 0.12)
                }

                AppListView {
                    id: templateList
                    objectName: "templatePickerList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: view.picker !== null && !view.picker.isEmpty
                    clip: true
                    model: view.picker ? view.picker.templates : null
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: OverflowScrollBar {}
                    delegate: Column {
                        id: entry
                        required property string templateID
                        required property string name
                        required property bool isPinned
                        required property string primarySummary
                        required property string secondarySummary
                        required property string timestamp
                        required property bool isSelected
                        width: ListView.view.width
                        RunSetupTemplatePickerRow {
                            width: parent.width
                            picker: view.picker
                            templateID: entry.templateID
                            name: entry.name
                            isPinned: entry.isPinned
                            primarySummary: entry.primarySummary
                            secondarySummary: entry.secondarySummary
                            timestamp: entry.timestamp
                            isSelected: entry.isSelected
                        }
                        Rectangle {
                            width: parent.width
                            height: 1
                            color: AppPalette.withOpacity(AppPalette.mutedInk, 0.12)
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.margins: 24
                    visible: !templateList.visible
                    spacing: 10
                    Item { Layout.fillHeight: true }
                    Text {
                        objectName: "templatePickerEmptyTitle"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: view.picker ? view.picker.emptyTitle : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: AppFonts.font(AppFonts.demiBold, 16)
                        color: AppPalette.ink
                    }
                    Text {
                        objectName: "templatePickerEmptyMessage"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: view.picker ? view.picker.emptyMessage : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: AppFonts.font(AppFonts.medium, 12)
                        color: AppPalette.mutedInk
                    }
                    Item { Layout.fillHeight: true }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            PillButton {
                objectName: "templatePickerCancel"
                text: "Cancel"
                pillStyle: AppButtonStyle.secondary
                onClicked: if (view.picker) view.picker.cancel()
            }
            Item { Layout.fillWidth: true }
            PillButton {
                objectName: "templatePickerUseSelected"
                text: "Use Selected"
                pillStyle: AppButtonStyle.primary
                enabled: view.picker !== null && view.picker.canUseSelected
                onClicked: view.picker.useSelected()
            }
        }
    }

    AppDialog {
        id: deleteConfirmation
        objectName: "templatePickerDeleteDialog"
        title: view.picker ? view.picker.deleteAlertTitle : ""
        message: view.picker ? view.picker.deleteAlertMessage : ""
        buttons: [{title: "Delete Template", role: "destructive"}, {title: "Cancel", role: "cancel"}]
        shown: view.picker !== null && view.picker.hasPendingDeletion
        onButtonPressed: index => index === 0 ? view.picker.confirmDelete() : view.picker.cancelDelete()
        // Escape ends here; after a delete nothing is pending any more.
        onCancelled: if (view.picker) view.picker.cancelDelete()
    }
}
