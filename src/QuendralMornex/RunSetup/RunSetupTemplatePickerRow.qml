import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// One template of the picker's table: a click anywhere selects it; the menu
// renames, pins or unpins, and deletes it. Names and summaries come from the
// seller, so they are plain text.
Rectangle {
    id: row

    property string templateID
    property string name
    property bool isPinned: false
    property string primarySummary
    property string secondarySummary
    property string timestamp
    property bool isSelected: false
    property RunSetupTemplatePicker picker

    objectName: "templatePickerRow:" + name
    implicitHeight: rowLine.implicitHeight + 28
    color: isSelected ? AppPalette.withOpacity(AppPalette.accent, 0.1) : "transparent"

    MouseArea {
        anchors.fill: parent
        onClicked: if (row.picker) row.picker.selectTemplate(row.templateID)
    }

    // The selection bar along the leading edge.
    Rectangle {
        visible: row.isSelected
        x: 0
        y: 4
        width: 4
        height: row.height - 8
        radius: 2
        color: AppPalette.accent
    }

    RowLayout {
        id: rowLine
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Rectangle {
                objectName: "templatePickerDot"
                implicitWidth: 10
                implicitHeight: 10
                radius: 5
                color: row.isPinned ? AppPalette.warning : AppPalette.withOpacity(AppPalette.accent, 0.22)
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4

                // The name, then its pin mark right after it.
                Item {
                    Layout.fillWidth: true
                    implicitHeight: nameText.implicitHeight
                    Text {
                        id: nameText
                        width: Math.min(implicitWidth, parent.width - (pinMark.visible ? pinMark.width + 6 : 0))
                        text: row.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: AppFonts.font(AppFonts.demiBold, 16)
                        color: AppPalette.ink
                    }
                    Text {
                        id: pinMark
                        objectName: "templatePickerPinMark:" + row.name
                        x: nameText.width + 6
                        anchors.verticalCenter: nameText.verticalCenter
                        visible: row.isPinned
                        text: AppSymbols.glyph("pin.fill")
                        font: AppSymbols.font(10)
                        color: AppPalette.warning
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: row.primarySummary
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: AppFonts.font(AppFonts.medium, 12)
                    color: AppPalette.mutedInk
                }
            }
        }
        Text {
            Layout.preferredWidth: 320
            Layout.maximumWidth: 320
            text: row.secondarySummary
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: AppFonts.font(AppFonts.medium, 12)
            color: AppPalette.mutedInk
        }
        Text {
            Layout.preferredWidth: 110
            Layout.maximumWidth: 110
            text: row.timestamp
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font: AppFonts.font(AppFonts.medium, 12)
            color: AppPalette.mutedInk
        }
        AbstractButton {
            id: menuButton
            objectName: "templatePickerRowMenuButton:" + row.name
            Layout.preferredWidth: 30
            implicitHeight: menuGlyph.implicitHeight
            onClicked: rowMenu.popup(menuButton, 0, menuButton.height)
            contentItem: Text {
                id: menuGlyph
                text: AppSymbols.glyph("ellipsis.circle")
                font: AppSymbols.font(15)
                color: AppPalette.mutedInk
                horizontalAlignment: Text.AlignHCenter
            }

            AppMenu {
                id: rowMenu
                AppMenuItem {
                    objectName: "templatePickerRenameItem:" + row.name
                    text: "Rename"
                    onTriggered: if (row.picker) row.picker.requestRename(row.templateID)
                }
                AppMenuItem {
                    objectName: "templatePickerPinItem:" + row.name
                    text: row.isPinned ? "Unpin" : "Pin"
                    onTriggered: if (row.picker) row.picker.togglePin(row.templateID)
                }
                AppMenuItem {
                    objectName: "templatePickerDeleteItem:" + row.name
                    text: "Delete"
                    tint: AppPalette.danger
                    onTriggered: if (row.picker) row.picker.requestDelete(row.templateID)
                }
            }
        }
    }
}
