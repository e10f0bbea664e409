import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The Active Listing Editor's window: modal over the main window, at least
// 1180 by 820. The header stays; below it the editor body once the session
// is loaded, the loading placeholder (progress, "Edit Load Failed" or
// "Editor Not Loaded" with "Retry Load") before that, or "Listing Unavailable"
// when the listing left the table. The Fill Blank Specifics photo choice is a
// card over the dimmed editor, and each fill ends with its result alert.
// Closing the window any way (Escape, "Cancel", its close button) is "Cancel":
// the nested sheets and the sheet go, and the router's dismissal ends the
// session and deletes its downloaded photos.
SheetWindow {
    id: sheetWindow

    required property ContentView contentView
    readonly property ActiveListingEditor editor: contentView ? contentView.activeListingEditor : null
    readonly property viewDensity density: ViewDensities.mainWindow
    // Escape belongs to the photo choice or the result alert while either is up.
    readonly property bool escapeClosesSheet: !editor
                                              || !(editor.isShowingFillPhotoSelection || editor.hasFillResultAlert)

    title: "Active Listing Editor"

    view: Component {
        Item {
            id: pane
            objectName: "activeListingEditPane"

            readonly property int contentState: sheetWindow.editor ? sheetWindow.editor.contentState
                                                                   : ActiveListingEditor.Unavailable

            PanelCard {
                anchors.fill: parent
                anchors.margins: sheetWindow.density.sectionPadding

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: sheetWindow.density.sectionPadding
                    spacing: 12

                    ActiveListingEditHeader {
                        objectName: "activeListingEditHeader"
                        Layout.fillWidth: true
                        contentView: sheetWindow.contentView
                        editor: sheetWindow.editor
                    }

                    Loader {
                        objectName: "activeListingEditBodyLoader"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        active: pane.contentState === ActiveListingEditor.Loaded
                        visible: active
                        sourceComponent: ActiveListingEditBodyView {
                            objectName: "activeListingEditBody"
                            contentView: sheetWindow.contentView
                            editor: sheetWindow.editor
                        }
                    }

                    Item {
                        objectName: "activeListingEditLoadingState"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: pane.contentState === ActiveListingEditor.Loading

                        ColumnLayout {
                            anchors.fill: parent
                            spacing: 12

                            Item { Layout.fillHeight: true; visible: progressColumn.visible }
                            Column {
                                id: progressColumn
                                Layout.alignment: Qt.AlignHCenter
                                visible: sheetWindow.editor ? sheetWindow.editor.loadingShowsProgress : false
                                spacing: 12

                                AppBusyIndicator {
                                    objectName: "activeListingEditLoadingProgress"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 32
                                    height: 32
                                    running: progressColumn.visible
                                }
                                Text {
                                    objectName: "activeListingEditLoadingTitle"
                                    text: sheetWindow.editor ? sheetWindow.editor.loadingTitle : ""
                                    textFormat: Text.PlainText
                                    font: AppFonts.font(AppFonts.demiBold, 12)
                                    color: AppPalette.ink
                                }
                            }
                            ModernEmptyState {
                                objectName: "activeListingEditLoadingEmptyState"
                                Layout.fillWidth: true
                                Layout.fillHeight: true
                                visible: !progressColumn.visible
                                title: sheetWindow.editor ? sheetWindow.editor.loadingTitle : ""
                                systemImage: sheetWindow.editor && sheetWindow.editor.loadingSystemImage !== ""
                                             ? sheetWindow.editor.loadingSystemImage : "square.and.pencil"
                                description: sheetWindow.editor ? sheetWindow.editor.loadingDescription : ""
                                density: sheetWindow.density
                            }
                            Row {
                                Layout.alignment: Qt.AlignHCenter
                                spacing: 8

                                DraftRibbonButton {
                                    objectName: "activeListingEditRetryButton"
                                    visible: sheetWindow.editor ? sheetWindow.editor.loadingShowsRetryButton : false
                                    pillStyle: AppButtonStyle.secondary
                                    text: "Retry Load"
                                    symbol: "arrow.clockwise"
                                    onClicked: sheetWindow.editor.retryLoad()
                                }
                            }
                            Item { Layout.fillHeight: true; visible: progressColumn.visible }
                        }
                    }

                    ModernEmptyState {
                        objectName: "activeListingEditUnavailable"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        visible: pane.contentState === ActiveListingEditor.Unavailable
                        title: "Listing Unavailable"
                        systemImage: "shippingbox.circle"
                        description: "This active listing is no longer available in the cached bulk snapshot for the selected environment."
                        density: sheetWindow.density
                    }
                }
            }

            // The photo choice over the dimmed editor.
            Item {
                id: choiceLayer
                anchors.fill: parent
                readonly property bool shown: sheetWindow.editor ? sheetWindow.editor.isShowingFillPhotoSelection : false
                opacity: shown ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }

                Rectangle {
                    objectName: "activeListingEditPhotoChoiceDim"
                    anchors.fill: parent
                    color: Qt.rgba(0, 0, 0, 0.28)
                    // Clicks stay on the card's side of the dim.
                    MouseArea { anchors.fill: parent }
                }
                FillPhotoChoiceCard {
                    objectName: "activeListingEditPhotoChoiceCard"
                    anchors.fill: parent
                    anchors.margins: 28
                    z: 1
                    scale: choiceLayer.shown ? 1 : 0.97
                    Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
                    choice: sheetWindow.contentView ? sheetWindow.contentView.sellerActiveListingFillPhotoChoice : null
                    density: sheetWindow.density
                }
            }

            AppDialog {
                objectName: "activeListingFillResultAlert"
                width: Math.min(420, parent ? parent.width - 48 : 420)
                title: sheetWindow.editor ? sheetWindow.editor.fillResultAlertTitle : ""
                message: sheetWindow.editor ? sheetWindow.editor.fillResultAlertMessage : ""
                buttons: [{title: "OK", role: "default", name: "activeListingFillResultAlertOK"}]
                shown: sheetWindow.editor ? sheetWindow.editor.hasFillResultAlert : false
                onButtonPressed: sheetWindow.editor.dismissFillResultAlert()
                onCancelled: if (sheetWindow.editor && sheetWindow.editor.hasFillResultAlert)
                                 sheetWindow.editor.dismissFillResultAlert()
            }
        }
    }
}
