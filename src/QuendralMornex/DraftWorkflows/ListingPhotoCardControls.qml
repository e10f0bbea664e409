import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The controls over one photo of a queue draft's gallery: remove and rotate
// buttons in the card's top trailing corner. The gallery draws the card and
// its markings; this layer only fills it and sends the two actions. A draft
// keeps at least one photo, so its only photo cannot be removed: the button
// is dimmed and its help text says why.
Item {
    id: controls

    property bool canRemove: true
    readonly property string removeHelpText: DraftPhotoCardTexts.removeHelpText(canRemove)
    readonly property string rotateHelpText: "Rotate image clockwise"

    signal removeRequested()
    signal rotateClockwiseRequested()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            Item { Layout.fillWidth: true }

            // A disabled button hears no hover, so the help text hangs on its holder.
            Item {
                id: removeHolder
                objectName: "removePhotoHolder"
                implicitWidth: removeButton.implicitWidth
                implicitHeight: removeButton.implicitHeight
                Layout.alignment: Qt.AlignVCenter

                HoverHandler { id: removeHover }
                AppToolTip { shown: removeHover.hovered; text: controls.removeHelpText; delay: 600 }

                PhotoCardCircleButton {
                    id: removeButton
                    objectName: "removePhotoButton"
                    symbol: "trash.fill"
                    enabled: controls.canRemove
                    opacity: controls.canRemove ? 1 : 0.45
                    Accessible.description: controls.removeHelpText
                    onClicked: controls.removeRequested()
                }
            }

            PhotoCardCircleButton {
                id: rotateButton
                objectName: "rotatePhotoButton"
                Layout.alignment: Qt.AlignVCenter
                symbol: "rotate.right.fill"
                Accessible.description: controls.rotateHelpText
                AppToolTip { shown: parent.hovered; text: controls.rotateHelpText; delay: 600 }
                onClicked: controls.rotateClockwiseRequested()
            }
        }

        Item { Layout.fillHeight: true }
    }
}
