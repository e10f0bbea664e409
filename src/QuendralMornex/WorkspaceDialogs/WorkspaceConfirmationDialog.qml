import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// One confirmation or alert of the main window, drawn from the entry its
// backend gives: the title (always shown), the message as plain text and the
// buttons in order. It opens while the entry is shown and closes when the
// backend clears it; Escape counts as the cancel button.
Dialog {
    id: dialog

    property WorkspaceDialogs dialogs
    /// {key, shown, title, message, buttons: [{title, role}]}
    property var entry: null

    readonly property string key: entry ? entry.key : ""
    readonly property bool shown: entry ? entry.shown : false

    objectName: key
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(460, parent ? parent.width - 48 : 460)
    padding: 20
    title: entry ? entry.title : ""

    background: Rectangle {
        radius: 14
        color: AppPalette.paper
        border.width: 1
        border.color: AppPalette.line
    }

    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
    // Escape closes the popup itself; the backend hears it as the cancel
    // button. A close that follows a button is ignored there.
    onClosed: if (dialogs) dialogs.dismiss(key)

    header: Label {
        objectName: dialog.key + "Title"
        text: dialog.title
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 17)
        color: AppPalette.ink
        wrapMode: Text.Wrap
        leftPadding: 20
        rightPadding: 20
        topPadding: 18
    }

    contentItem: Label {
        objectName: dialog.key + "Message"
        text: dialog.entry ? dialog.entry.message : ""
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.regular, 13)
        color: AppPalette.mutedInk
        wrapMode: Text.Wrap
    }

    footer: RowLayout {
        spacing: 10

        Item { Layout.fillWidth: true }

        Repeater {
            model: dialog.entry ? dialog.entry.buttons : []

            PillButton {
                required property var modelData
                required property int index

                objectName: dialog.key + "Button" + index
                text: modelData.title
                pillStyle: AppButtonStyle.styleForRole(modelData.role)
                Layout.bottomMargin: 16
                Layout.rightMargin: index === (dialog.entry.buttons.length - 1) ? 20 : 0
                onClicked: if (dialog.dialogs) dialog.dialogs.press(dialog.key, index)
            }
        }
    }
}
