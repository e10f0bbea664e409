import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// A confirmation or alert of a sheet, drawn in the application's look: the
// title (always shown), the message as plain text and the buttons in order,
// {title, role, name} with the roles "destructive" (the danger pill), "cancel"
// and "default"; a button's object name is its `name`, or "<dialog>Button<i>"
// without one. It is open while `shown`; Escape counts as the cancel button.
Dialog {
    id: dialog

    property bool shown: false
    property string message
    property var buttons: []

    signal buttonPressed(int index)
    signal cancelled()

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(460, parent ? parent.width - 48 : 460)
    padding: 20

    property bool handled: false
    onShownChanged: if (shown) { handled = false; open() } else close()
    Component.onCompleted: if (shown) open()
    onClosed: {
        if (!handled) {
            handled = true
            dialog.cancelled()
        }
        // Still shown after its answer: what it shows now is the next one in line.
        Qt.callLater(dialog.openIfStillShown)
    }
    function openIfStillShown() {
        if (shown && !opened) {
            handled = false
            open()
        }
    }

    background: Rectangle {
        radius: 14
        color: AppPalette.paper
        border.width: 1
        border.color: AppPalette.line
    }

    // The title and the message wrap in one column: the dialog's height then
    // follows one item whose height follows the dialog's width. A wrapping
    // header beside a wrapping content makes the dialog lay its content out
    // before its header when its width changes (as it does while the sheet
    // window first sizes its view), which re-enters its implicit height and
    // leaves it stale.
    header: null

    contentItem: Column {
        spacing: 12

        Label {
            objectName: dialog.objectName + "Title"
            width: parent.width
            text: dialog.title
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 17)
            color: AppPalette.ink
            wrapMode: Text.Wrap
        }
        Label {
            objectName: dialog.objectName + "Message"
            width: parent.width
            text: dialog.message
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.regular, 13)
            color: AppPalette.mutedInk
            wrapMode: Text.Wrap
        }
    }

    footer: RowLayout {
        spacing: 10

        Item { Layout.fillWidth: true }

        Repeater {
            model: dialog.buttons

            PillButton {
                required property var modelData
                required property int index

                objectName: modelData.name ? modelData.name : dialog.objectName + "Button" + index
                text: modelData.title
                pillStyle: AppButtonStyle.styleForRole(modelData.role)
                Layout.bottomMargin: 16
                Layout.rightMargin: index === (dialog.buttons.length - 1) ? 20 : 0
                onClicked: {
                    dialog.handled = true
                    dialog.close()
                    dialog.buttonPressed(index)
                }
            }
        }
    }
}
