import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// One field that the chosen condition brings (a grader, a grade, a
// certification number): its name, "Required" when it is, and a typed entry,
// or, for a field with allowed values, a dropdown that only ever writes one of
// them (or nothing).
Column {
    id: row

    property MassUpdateConditionSection section: null
    property string fieldName
    property string displayName
    property bool isRequired: false
    property bool usesDropdown: false
    property string value
    property string dropdownKey

    spacing: 5
    leftPadding: 24
    width: 560

    RowLayout {
        width: row.width - row.leftPadding
        spacing: 8
        Text {
            text: row.displayName
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demi, 10)
            color: AppPalette.ink
        }
        Text {
            visible: row.isRequired
            text: qsTr("Required")
            font: AppFonts.font(AppFonts.medium, 9)
            color: AppPalette.mutedInk
        }
        Item { Layout.fillWidth: true }
    }

    Rectangle {
        visible: !row.usesDropdown
        width: row.width - row.leftPadding
        implicitHeight: entry.implicitHeight + 15
        height: implicitHeight
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.92)
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.accent, 0.24)

        // What was typed stays on screen while the field has the focus (the
        // form keeps it trimmed); the stored value shows again after.
        StoredTextField {
            id: entry
            objectName: row.dropdownKey + "|entry"
            anchors.fill: parent
            anchors.leftMargin: 11.25
            anchors.rightMargin: 11.25
            anchors.topMargin: 7.5
            anchors.bottomMargin: 7.5
            storedText: row.value
            placeholderText: qsTr("Enter value")
            background: null
            padding: 0
            font: AppFonts.font(AppFonts.regular, 11)
            color: AppPalette.ink
            onTyped: value => {
                if (row.section)
                    row.section.writeFieldValue(row.fieldName, value)
            }
        }
    }

    MassUpdateValueDropdown {
        visible: row.usesDropdown
        width: row.width - row.leftPadding
        dropdowns: row.section ? row.section.dropdowns : null
        dropdownKey: row.dropdownKey
        kind: MassUpdateValueDropdownController.ConditionField
        value: row.value
        hasOptions: row.usesDropdown
        isRequired: row.isRequired
        placeholder: qsTr("Select value")
    }
}
