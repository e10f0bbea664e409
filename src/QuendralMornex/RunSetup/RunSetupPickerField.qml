import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// A run setup field that shows the current choice and hands a tap to its
// owner, which opens a picker sheet (the category picker). Locked, it shows
// the choice, or its locked message, read only. It has no dropdown.
AdaptiveDraftFieldLayout {
    id: field

    property RunSetupFieldControls controls
    property string selectionLabel
    property string placeholder
    property string lockedMessage
    property bool canClear: false

    readonly property bool showsClearButton: controls ? controls.showsClearButton(canClear, selectionLabel) : false
    readonly property var lockedBox: controls ? controls.lockedFieldBox(selectionLabel, lockedMessage)
                                              : ({ "text": selectionLabel, "isMuted": false })
    // The choice, else the placeholder in the muted colour: the same rule as the locked box.
    readonly property var shownLabel: controls ? controls.lockedFieldBox(selectionLabel, placeholder)
                                               : ({ "text": placeholder, "isMuted": true })

    signal tapped()
    signal cleared()

    boxSize: FieldEditorRules.ExtraWide

    Item {
        implicitWidth: 240
        implicitHeight: field.isLocked ? lockedView.implicitHeight : editable.implicitHeight

        RunSetupReadOnlyBox {
            id: lockedView
            objectName: "pickerLockedBox"
            visible: field.isLocked
            width: parent.width
            text: field.lockedBox.text
            isMuted: field.lockedBox.isMuted
            showsClearButton: field.showsClearButton
            onClearRequested: field.cleared()
        }

        RowLayout {
            id: editable
            visible: !field.isLocked
            width: parent.width
            spacing: 8

            AbstractButton {
                objectName: "pickerFieldButton"
                Layout.fillWidth: true
                implicitHeight: label.implicitHeight + 20
                padding: 0
                focusPolicy: Qt.NoFocus
                onClicked: field.tapped()
                background: Rectangle {
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.92)
                    border.width: 1
                    border.color: AppPalette.withOpacity(AppPalette.accent, 0.24)
                }
                contentItem: Item { }

                RowLayout {
                    id: label
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Text {
                        objectName: "pickerFieldText"
                        Layout.fillWidth: true
                        text: field.shownLabel.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font: AppFonts.font(AppFonts.medium, 11)
                        color: field.shownLabel.isMuted ? AppPalette.mutedInk : AppPalette.ink
                    }
                    Text {
                        text: AppSymbols.glyph("chevron.right")
                        font: AppSymbols.font(15)
                        color: AppPalette.accent
                    }
                }
            }
            ClearFieldButton {
                objectName: "pickerClearButton"
                visible: field.showsClearButton
                onClicked: field.cleared()
            }
        }
    }
}
