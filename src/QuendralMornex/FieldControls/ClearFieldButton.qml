import QtQuick
import QtQuick.Controls
import QuendralMornex

// The small "Clear" button beside a field editor's text; emptying the field is
// the owner's work (onClicked).
AbstractButton {
    id: button

    // The dropdown's version sits tighter than the field editors'.
    property real horizontalInset: 7.5
    property real verticalInset: 2.5

    text: "Clear"
    leftPadding: horizontalInset
    rightPadding: horizontalInset
    topPadding: verticalInset
    bottomPadding: verticalInset
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    AppToolTip { shown: parent.hovered; text: "Clear value"; delay: 600 }

    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.medium, 10)
        color: AppPalette.mutedInk
    }

    background: Rectangle {
        radius: 6
        color: Qt.rgba(1, 1, 1, 0.7)
        border.width: 1
        border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.26)
    }
}
