import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The Fill Blank Specifics photo choice, drawn as a card centred in the space
// its host gives it (the host dims what lies under it): the title and count,
// "Select All" and "Deselect All", the photo grid or the empty state, then
// "Cancel" (Escape) and "Fill Blank Specifics" (Return). The keys answer only
// while the card is up and its alert is not; the alert "No Photos Selected"
// shows while the choice holds a message.
Item {
    id: card

    required property FillPhotoChoice choice
    property viewDensity density: ViewDensities.mainWindow
    readonly property bool presented: choice ? choice.isPresented : false
    readonly property bool takesKeys: presented && visible && !alert.visible

    implicitWidth: 820
    implicitHeight: 680

    Shortcut {
        objectName: "fillPhotoChoiceReturnShortcut"
        sequences: ["Return", "Enter"]
        context: Qt.WindowShortcut
        enabled: card.takesKeys
        onActivated: card.choice.confirm()
    }
    Shortcut {
        objectName: "fillPhotoChoiceEscapeShortcut"
        sequences: [StandardKey.Cancel]
        context: Qt.WindowShortcut
        enabled: card.takesKeys
        onActivated: card.choice.cancel()
    }

    Rectangle {
        id: panel
        objectName: "fillPhotoChoicePanel"
        anchors.centerIn: parent
        width: Math.max(760, Math.min(card.implicitWidth, card.width))
        height: Math.max(560, Math.min(card.implicitHeight, card.height))
        radius: 18
        // The soft surface is see-through; over paper the workspace does not show through the card.
        color: AppPalette.paper
        border.width: 1
        border.color: AppPalette.line

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppPalette.surfaceSoft
        }

        // Clicks between the controls stay on the card.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 22
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                spacing: 16

                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    spacing: 5

                    Text {
                        objectName: "fillPhotoChoiceTitle"
                        Layout.fillWidth: true
                        text: "Choose Photos for Fill Blank Specifics"
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.demiBold, 19)
                        color: AppPalette.ink
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "fillPhotoChoiceDetail"
                        Layout.fillWidth: true
                        text: card.choice ? card.choice.detailText : ""
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.medium, 11)
                        color: AppPalette.mutedInk
                        wrapMode: Text.Wrap
                    }
                }

                Text {
                    objectName: "fillPhotoChoiceCount"
                    Layout.alignment: Qt.AlignTop
                    text: card.choice ? card.choice.countText : ""
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 11)
                    color: AppPalette.accent
                }
            }

            RowLayout {
                spacing: 10

                PillButton {
                    objectName: "fillPhotoChoiceSelectAll"
                    text: "Select All"
                    pillStyle: AppButtonStyle.secondary
                    enabled: card.choice ? card.choice.canSelectAll : false
                    onClicked: card.choice.selectAll()
                }
                PillButton {
                    objectName: "fillPhotoChoiceDeselectAll"
                    text: "Deselect All"
                    pillStyle: AppButtonStyle.ghost
                    enabled: card.choice ? card.choice.canDeselectAll : false
                    onClicked: card.choice.deselectAll()
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: AppPalette.line
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ModernEmptyState {
                    objectName: "fillPhotoChoiceEmptyState"
                    anchors.fill: parent
                    visible: card.choice ? !card.choice.hasPhotos : true
                    title: "No Photos Available"
                    systemImage: "photo.stack"
                    description: card.choice ? card.choice.emptyStateDescription : ""
                    density: card.density
                }

                GridView {
                    id: grid
                    objectName: "fillPhotoChoiceGrid"
                    anchors.fill: parent
                    visible: card.choice ? card.choice.hasPhotos : false
                    clip: true
                    topMargin: 2
                    bottomMargin: 2
                    boundsBehavior: Flickable.StopAtBounds
                    model: card.choice ? card.choice.photos : null
                    // Adaptive columns at least 92 points wide, 8 apart, 10 between rows.
                    readonly property int columns: Math.max(1, Math.floor((width - 12 + 8) / (92 + 8)))
                    cellWidth: Math.floor((width - 12 + 8) / columns)
                    cellHeight: 92 + 16 + 6 + mainMarkMetrics.height + 10
                    ScrollBar.vertical: OverflowScrollBar {}

                    FontMetrics {
                        id: mainMarkMetrics
                        font: AppFonts.font(AppFonts.demiBold, 9)
                    }

                    delegate: AbstractButton {
                        id: cell
                        required property int index
                        required property url thumbnailURL
                        required property real rotationDegrees
                        required property bool isPrimary
                        required property bool isSelected
                        required property string accessibilityLabel
                        required property string accessibilityValue

                        objectName: "fillPhotoCell_" + index
                        width: grid.cellWidth - 8
                        height: grid.cellHeight - 10
                        focusPolicy: Qt.NoFocus
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: accessibilityLabel
                        Accessible.description: accessibilityValue
                        Accessible.checkable: true
                        Accessible.checked: isSelected
                        onClicked: card.choice.toggle(index)

                        contentItem: Item {
                            PublishedDraftThumbnailCard {
                                anchors.fill: parent
                                opacity: cell.isSelected ? 1.0 : 0.58
                                imageURL: cell.thumbnailURL
                                rotationDegrees: cell.rotationDegrees
                                isPrimary: cell.isPrimary
                                isSelected: cell.isSelected
                                showsFilename: false
                            }

                            Rectangle {
                                objectName: "fillPhotoCellMark_" + cell.index
                                anchors.top: parent.top
                                anchors.right: parent.right
                                anchors.margins: 12
                                width: 22
                                height: 22
                                radius: 11
                                color: "white"

                                Text {
                                    anchors.centerIn: parent
                                    text: AppSymbols.glyph(cell.isSelected ? "checkmark.circle.fill" : "circle")
                                    textFormat: Text.PlainText
                                    font: AppSymbols.font(20)
                                    color: cell.isSelected ? AppPalette.accent : AppPalette.mutedInk
                                }
                            }
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: AppPalette.line
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10

                Item { Layout.fillWidth: true }

                PillButton {
                    objectName: "fillPhotoChoiceCancel"
                    text: "Cancel"
                    pillStyle: AppButtonStyle.ghost
                    onClicked: card.choice.cancel()
                }
                ProfileSymbolButton {
                    objectName: "fillPhotoChoiceFill"
                    text: "Fill Blank Specifics"
                    symbol: "sparkles"
                    pillStyle: AppButtonStyle.primary
                    onClicked: card.choice.confirm()
                }
            }
        }
    }

    AppDialog {
        id: alert
        objectName: "fillPhotoChoiceAlert"
        width: 420
        title: "No Photos Selected"
        message: card.choice ? card.choice.alertMessage : ""
        buttons: [{title: "OK", role: "default", name: "fillPhotoChoiceAlertOK"}]
        shown: card.choice ? card.choice.isShowingAlert : false
        onButtonPressed: card.choice.dismissAlert()
        // Escape, like "OK", clears the message.
        onCancelled: if (card.choice && card.choice.isShowingAlert) card.choice.dismissAlert()

        Shortcut {
            sequences: ["Return", "Enter"]
            context: Qt.WindowShortcut
            enabled: alert.visible
            onActivated: card.choice.dismissAlert()
        }
    }
}
