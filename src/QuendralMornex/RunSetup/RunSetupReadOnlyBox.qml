import QtQuick
import QtQuick.Layouts
import QuendralMornex

// What a locked selection or picker field of the run setup form shows: the
// current choice, else the field's locked message in the muted colour, read
// only, with the "Clear" button under it when the owner can clear a choice.
Column {
    id: readOnly

    property string text
    property bool isMuted: false
    property bool showsClearButton: false

    signal clearRequested()

    spacing: 6
    width: 240

    Rectangle {
        objectName: "readOnlyBox"
        width: readOnly.width
        implicitHeight: boxText.implicitHeight + 20
        height: implicitHeight
        radius: 10
        color: Qt.rgba(1, 1, 1, 0.74)
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.2)

        Text {
            id: boxText
            objectName: "readOnlyText"
            x: 12
            y: 10
            width: parent.width - 24
            text: readOnly.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 11)
            color: readOnly.isMuted ? AppPalette.mutedInk : AppPalette.ink
        }
    }

    ClearFieldButton {
        objectName: "readOnlyClearButton"
        visible: readOnly.showsClearButton
        onClicked: readOnly.clearRequested()
    }
}
