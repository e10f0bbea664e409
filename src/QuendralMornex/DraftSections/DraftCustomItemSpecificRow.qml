import QtQuick
import QtQuick.Layouts
import QuendralMornex

// One custom item specific: its name as the title, a value box of at most 800
// characters, "Clear" while it holds a value, and the buttons that rename it
// (the custom item specific sheet) or remove it at once. A value longer than
// eBay takes is outlined and told under the box, as on every other row. It is framed as the
// section's other rows are, its box and buttons together as wide as their
// fields, so the name stands where theirs do and every row ends at one edge.
AdaptiveDraftFieldLayout {
    id: customRow

    property DraftItemSections section
    property int rowIndex
    property string value
    property string placeholder
    property int maxLength: 0
    property bool showsClearButton: false
    property string refusal

    showLockBadge: true
    boxSize: FieldEditorRules.ExtraWide

    ColumnLayout {
        objectName: "customItemSpecificControls"
        spacing: 4

        RowLayout {
            Layout.fillWidth: true
            implicitWidth: 320
            spacing: 8

            Rectangle {
                objectName: "customItemSpecificBox"
                Layout.fillWidth: true
                implicitHeight: Math.max(valueField.implicitHeight, clear.implicitHeight) + 17.5
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.92)
                border.width: customRow.isRecentlyUpdated ? 1.5 : 1
                border.color: customRow.refusal.length > 0 ? FieldEditorRules.boxOutlineColor(true)
                            : customRow.isRecentlyUpdated ? AppPalette.withOpacity(AppPalette.success, 0.72)
                            : FieldEditorRules.boxOutlineColor(false)

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12.5
                    anchors.rightMargin: 12.5
                    anchors.topMargin: 8.75
                    anchors.bottomMargin: 8.75
                    spacing: 8

                    ImmediateLimitedTextField {
                        id: valueField
                        objectName: "customItemSpecificValue"
                        Layout.fillWidth: true
                        value: customRow.value
                        maxLength: customRow.maxLength
                        placeholderText: customRow.placeholder
                        background: null
                        padding: 0
                        font: AppFonts.font(AppFonts.regular, 11)
                        color: AppPalette.ink
                        selectionColor: AppPalette.accent
                        onValueEdited: value => customRow.section.customRows.setValue(customRow.rowIndex, value)
                    }
                    ClearFieldButton {
                        id: clear
                        objectName: "customItemSpecificClear"
                        visible: customRow.showsClearButton
                        onClicked: customRow.section.customRows.setValue(customRow.rowIndex, "")
                    }
                }
            }
            EditorAccessoryIconButton {
                objectName: "customItemSpecificEdit"
                systemImage: "square.and.pencil"
                tint: AppPalette.accent
                onClicked: customRow.section.editCustomItemSpecific(customRow.rowIndex)
            }
            EditorAccessoryIconButton {
                objectName: "customItemSpecificRemove"
                systemImage: "trash"
                tint: AppPalette.danger
                onClicked: customRow.section.removeCustomItemSpecific(customRow.rowIndex)
            }
        }
        FieldRefusalNote {
            objectName: "customItemSpecificRefusal"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            refusal: customRow.refusal
        }
    }
}
