import QtQuick
import QtQuick.Controls
import QuendralMornex

// One item of an AppMenu: an optional symbol, the label in the application's
// face, and the accent check mark at its end (or before both, where
// `checkMarkLeads`) when it is checkable and checked. The row under the
// pointer takes a soft accent fill with rounded corners; a disabled item
// greys its label.
MenuItem {
    id: item

    /// A symbol name of AppSymbols shown before the label; none when empty.
    property string symbol
    /// The label's colour while enabled (AppPalette.danger for a destructive item).
    property color tint: AppPalette.ink
    /// The check mark stands before the symbol and label rather than at the row's end.
    property bool checkMarkLeads: false
    readonly property color labelColor: enabled ? tint : AppPalette.withOpacity(AppPalette.mutedInk, 0.6)

    topPadding: 6
    bottomPadding: 6
    leftPadding: 10
    rightPadding: 10
    spacing: 8
    font: AppFonts.font(AppFonts.medium, 12)
    // The check mark is part of the row below.
    indicator: null

    contentItem: Item {
        implicitWidth: (glyph.visible ? glyph.implicitWidth + item.spacing : 0) + label.implicitWidth
                       + (check.visible ? item.spacing + check.implicitWidth : 0)
        implicitHeight: Math.max(label.implicitHeight, glyph.visible ? glyph.implicitHeight : 0, 16)

        Text {
            id: glyph
            anchors.left: item.checkMarkLeads && check.visible ? check.right : parent.left
            anchors.leftMargin: item.checkMarkLeads && check.visible ? item.spacing : 0
            anchors.verticalCenter: parent.verticalCenter
            visible: item.symbol !== ""
            text: item.symbol !== "" ? AppSymbols.glyph(item.symbol) : ""
            textFormat: Text.PlainText
            font: AppSymbols.font(12)
            color: item.labelColor
        }
        Text {
            id: label
            objectName: "menuItemLabel"
            anchors.left: glyph.visible ? glyph.right
                        : item.checkMarkLeads && check.visible ? check.right : parent.left
            anchors.leftMargin: glyph.visible || (item.checkMarkLeads && check.visible) ? item.spacing : 0
            anchors.right: check.visible && !item.checkMarkLeads ? check.left : parent.right
            anchors.rightMargin: check.visible && !item.checkMarkLeads ? item.spacing : 0
            anchors.verticalCenter: parent.verticalCenter
            text: item.text
            textFormat: Text.PlainText
            font: item.font
            color: item.labelColor
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            id: check
            objectName: "menuItemCheckmark"
            anchors.left: item.checkMarkLeads ? parent.left : undefined
            anchors.right: item.checkMarkLeads ? undefined : parent.right
            anchors.verticalCenter: parent.verticalCenter
            // Checkable items keep the mark's room, so the labels line up.
            visible: item.checkable
            opacity: item.checked ? 1 : 0
            text: AppSymbols.glyph("checkmark")
            textFormat: Text.PlainText
            font: AppSymbols.font(11)
            color: AppPalette.accent
        }
    }

    background: Rectangle {
        implicitWidth: 120
        implicitHeight: 26
        radius: 6
        color: AppPalette.withOpacity(AppPalette.accent, item.down ? 0.16 : 0.09)
        visible: item.enabled && (item.down || item.highlighted)
    }
}
