import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The frame of an editor field: the title row (name, "Filled" and "Catalog
// lock" badges) beside the control when the offered width allows, else above
// it. The control's width follows the box size. The control is the default
// property: place it as a child.
Item {
    id: frame

    property string title
    property bool isLocked: false
    property bool showLockBadge: false
    property int boxSize: FieldEditorRules.Fill
    property bool isRecentlyUpdated: false
    default property alias control: controlSlot.data

    readonly property real boxWidth: FieldEditorRules.boxWidth(boxSize)
    readonly property Item controlItem: controlSlot.children.length > 0 ? controlSlot.children[0] : null
    readonly property real controlImplicitWidth: controlItem ? controlItem.implicitWidth : 0
    readonly property real controlImplicitHeight: controlItem ? controlItem.implicitHeight : 0
    readonly property bool sideBySide: FieldEditorRules.fitsSideBySide(boxSize, width, controlImplicitWidth)
    readonly property real controlWidth: boxWidth < 0
        ? Math.max(0, sideBySide ? width - FieldEditorRules.titleColumnWidth - FieldEditorRules.sideBySideGap : width)
        : (sideBySide ? boxWidth : Math.min(boxWidth, width))
    // Where the control starts, so that a note of the owner's can sit under it.
    readonly property real controlX: sideBySide ? FieldEditorRules.titleColumnWidth + FieldEditorRules.sideBySideGap : 0

    implicitWidth: boxWidth < 0 ? FieldEditorRules.titleColumnWidth + FieldEditorRules.sideBySideGap + controlImplicitWidth
                                : FieldEditorRules.titleColumnWidth + FieldEditorRules.sideBySideGap + boxWidth
    implicitHeight: sideBySide ? Math.max(titleRow.height, controlImplicitHeight)
                               : titleRow.height + 4 + controlImplicitHeight

    RowLayout {
        id: titleRow
        objectName: "fieldTitleRow"
        x: 0
        y: 0
        width: frame.sideBySide ? FieldEditorRules.titleColumnWidth : Math.min(implicitWidth, frame.width)
        spacing: 6

        Text {
            objectName: "fieldTitle"
            Layout.fillWidth: frame.sideBySide
            Layout.maximumWidth: FieldEditorRules.titleColumnWidth
            text: frame.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.demiBold, 11)
            color: AppPalette.ink
        }
        Rectangle {
            objectName: "filledBadge"
            visible: frame.isRecentlyUpdated
            implicitWidth: filledText.implicitWidth + 12
            implicitHeight: filledText.implicitHeight + 4
            radius: height / 2
            color: AppPalette.withOpacity(AppPalette.success, 0.12)
            Text {
                id: filledText
                anchors.centerIn: parent
                text: "Filled"
                font: AppFonts.font(AppFonts.demiBold, 8)
                color: AppPalette.success
            }
        }
        Row {
            objectName: "lockBadge"
            visible: frame.isLocked && frame.showLockBadge
            spacing: 3
            Text {
                text: AppSymbols.glyph("lock.fill")
                font: AppSymbols.font(9)
                color: AppPalette.mutedInk
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: "Catalog lock"
                font: AppFonts.font(AppFonts.medium, 9)
                color: AppPalette.mutedInk
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Item {
        id: controlSlot
        objectName: "fieldControl"
        x: frame.controlX
        y: frame.sideBySide ? 0 : titleRow.height + 4
        width: frame.controlWidth
        height: frame.controlImplicitHeight
        onChildrenChanged: frame.fitControl()
        onWidthChanged: frame.fitControl()
    }

    function fitControl() {
        for (let i = 0; i < controlSlot.children.length; ++i)
            controlSlot.children[i].width = controlSlot.width
    }
}
