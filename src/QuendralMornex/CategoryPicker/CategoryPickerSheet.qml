import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import QuendralMornex

// The category picker: a modal window in which the seller finds a leaf
// category by its favourites (with the caller's suggestions), by walking the
// tree or by searching paths and ids, and stars favourites on the way. The
// picker decides everything; choosing a row or "Done" closes the window
// through it, and so does closing the window.
Window {
    id: sheetWindow

    required property CategoryPickerModel picker
    /// What the store tells, told over this window while it is the one on top; none: told below.
    property StoreMessageAlert storeMessages: null
    // Escape is the sheet's own (below), not the sheet router's.
    readonly property bool escapeClosesSheet: false

    readonly property bool onFavorites: picker !== null && picker.activeSegment === "favorites"
    readonly property var activeRows: !picker ? null : (onFavorites ? picker.favoriteRows : picker.categoryRows)

    title: "Item category"
    modality: Qt.WindowModal
    flags: Qt.Dialog
    width: 760
    height: 880
    minimumWidth: 760
    minimumHeight: 880
    color: "white"

    onClosing: if (picker && picker.isOpen) picker.done()

    Shortcut {
        sequences: [StandardKey.Cancel]
        context: Qt.WindowShortcut
        onActivated: sheetWindow.close()
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(1, 1, 1, 0.94)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(headerTitle.implicitHeight, doneButton.implicitHeight) + 28

            Text {
                id: headerTitle
                anchors.centerIn: parent
                text: "Item category"
                font: AppFonts.font(AppFonts.demiBold, 20)
                color: AppPalette.ink
            }
            AbstractButton {
                id: doneButton
                objectName: "categoryPickerDoneButton"
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                onClicked: if (sheetWindow.picker) sheetWindow.picker.done()
                contentItem: Text {
                    text: "Done"
                    font: AppFonts.font(AppFonts.medium, 18)
                    color: AppPalette.accent
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppPalette.stroke
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: Qt.rgba(1, 1, 1, 0.85)

            // The search field: it stays put above the list, so the list's
            // rows changing under it never take the typing focus.
            Rectangle {
                id: searchBox
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.topMargin: 14
                anchors.leftMargin: 20
                anchors.rightMargin: 32
                implicitHeight: searchRow.implicitHeight + 20
                radius: 10
                color: Qt.rgba(1, 1, 1, 0.92)
                border.width: 1
                border.color: Qt.rgba(AppPalette.accent.r, AppPalette.accent.g, AppPalette.accent.b, 0.24)

                RowLayout {
                    id: searchRow
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    anchors.topMargin: 10
                    anchors.bottomMargin: 10
                    spacing: 10

                    Text {
                        text: AppSymbols.glyph("magnifyingglass")
                        font: AppSymbols.font(14)
                        color: AppPalette.mutedInk
                    }
                    TextField {
                        id: searchField
                        objectName: "categoryPickerSearchField"
                        Layout.fillWidth: true
                        focus: true
                        placeholderText: "Search categories or category ID"
                        font: AppFonts.font(AppFonts.regular, 17)
                        color: AppPalette.ink
                        background: null
                        leftPadding: 0
                        rightPadding: 0
                        text: sheetWindow.picker ? sheetWindow.picker.searchText : ""
                        onTextEdited: if (sheetWindow.picker) sheetWindow.picker.searchText = text
                    }
                }
            }

            AppListView {
                id: rowsView
                objectName: "categoryPickerRows"
                anchors.top: searchBox.bottom
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                clip: true
                model: sheetWindow.activeRows
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: OverflowScrollBar {}

                header: ColumnLayout {
                    width: rowsView.width
                    spacing: 16

                    // The selected category.
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 16
                        spacing: 6
                        Text {
                            text: "Selected"
                            font: AppFonts.font(AppFonts.demiBold, 18)
                            color: AppPalette.ink
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Text {
                                objectName: "categoryPickerSelectedText"
                                Layout.maximumWidth: rowsView.width - 40
                                text: sheetWindow.picker ? sheetWindow.picker.selectedCategoryText : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: AppFonts.font(AppFonts.medium, 15)
                                color: AppPalette.ink
                            }
                            Text {
                                objectName: "categoryPickerSelectedStar"
                                visible: sheetWindow.picker !== null && sheetWindow.picker.currentCategoryIsFavorite
                                text: AppSymbols.glyph("star.fill")
                                font: AppSymbols.font(12)
                                color: AppPalette.warning
                            }
                            Item {
                                Layout.fillWidth: true
                            }
                        }
                    }

                    // The browse modes.
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.maximumWidth: 430
                        implicitHeight: segmentRow.implicitHeight + 8
                        radius: 12
                        color: Qt.rgba(1, 1, 1, 0.86)
                        border.width: 1
                        border.color: Qt.rgba(AppPalette.accent.r, AppPalette.accent.g, AppPalette.accent.b, 0.18)

                        RowLayout {
                            id: segmentRow
                            anchors.fill: parent
                            anchors.margins: 4
                            spacing: 6

                            Repeater {
                                model: [
                                    {"segment": "favorites", "objectName": "categoryPickerFavoritesSegment"},
                                    {"segment": "allCategories", "objectName": "categoryPickerAllSegment"}
                                ]
                                delegate: AbstractButton {
                                    id: segmentButton
                                    required property var modelData
                                    readonly property bool isSelected: sheetWindow.picker !== null
                                                                       && sheetWindow.picker.activeSegment === modelData.segment
                                    objectName: modelData.objectName
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    onClicked: if (sheetWindow.picker) sheetWindow.picker.activeSegment = modelData.segment
                                    contentItem: Text {
                                        text: segmentButton.modelData.segment === "favorites"
                                              ? (sheetWindow.picker ? sheetWindow.picker.favoriteSegmentLabel : "")
                                              : "All Categories"
                                        horizontalAlignment: Text.AlignHCenter
                                        font: AppFonts.font(AppFonts.demiBold, 14)
                                        color: segmentButton.isSelected ? "white" : AppPalette.ink
                                    }
                                    leftPadding: 14
                                    rightPadding: 14
                                    topPadding: 9
                                    bottomPadding: 9
                                    background: Rectangle {
                                        radius: 10
                                        color: segmentButton.isSelected ? AppPalette.accent : Qt.rgba(1, 1, 1, 0.92)
                                        border.width: 1
                                        border.color: segmentButton.isSelected
                                                      ? Qt.rgba(AppPalette.accent.r, AppPalette.accent.g, AppPalette.accent.b, 0.4)
                                                      : Qt.rgba(AppPalette.mutedInk.r, AppPalette.mutedInk.g, AppPalette.mutedInk.b, 0.16)
                                    }
                                }
                            }
                        }
                    }

                    // The favourite toggle's message.
                    Text {
                        objectName: "categoryPickerFeedback"
                        Layout.fillWidth: true
                        visible: sheetWindow.picker !== null && sheetWindow.picker.showsFeedback
                        text: sheetWindow.picker ? sheetWindow.picker.favoriteFeedbackMessage : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: AppFonts.font(AppFonts.medium, 13)
                        color: sheetWindow.picker && sheetWindow.picker.favoriteFeedbackIsWarning ? AppPalette.gold
                                                                                                  : AppPalette.mutedInk
                    }

                    // The segment's heading, and the way back up the tree.
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.bottomMargin: 8
                        spacing: 8
                        Text {
                            text: sheetWindow.onFavorites ? "Favorites" : "All categories"
                            font: AppFonts.font(AppFonts.demiBold, 18)
                            color: AppPalette.ink
                        }
                        AbstractButton {
                            objectName: "categoryPickerBackButton"
                            visible: !sheetWindow.onFavorites && sheetWindow.picker !== null
                                     && sheetWindow.picker.showsBackAndBreadcrumb
                            onClicked: sheetWindow.picker.goBack()
                            contentItem: RowLayout {
                                spacing: 6
                                Text {
                                    text: AppSymbols.glyph("chevron.left")
                                    font: AppSymbols.font(11)
                                    color: AppPalette.accent
                                }
                                Text {
                                    text: "Back"
                                    font: AppFonts.font(AppFonts.medium, 14)
                                    color: AppPalette.accent
                                }
                            }
                        }
                        Text {
                            objectName: "categoryPickerBreadcrumb"
                            Layout.fillWidth: true
                            Layout.bottomMargin: 2
                            visible: !sheetWindow.onFavorites && sheetWindow.picker !== null
                                     && sheetWindow.picker.showsBackAndBreadcrumb
                            text: sheetWindow.picker ? sheetWindow.picker.breadcrumb : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: AppFonts.font(AppFonts.medium, 13)
                            color: AppPalette.mutedInk
                        }
                    }
                }

                delegate: CategoryPickerRow {
                    required property int index
                    required title
                    required showsChevron
                    required showsStar
                    required isFavorited
                    width: ListView.view.width - 12
                    onSelected: sheetWindow.activeRows.activate(index)
                    onStarToggled: sheetWindow.activeRows.toggleFavorite(index)
                }

                footer: ColumnLayout {
                    width: rowsView.width - 12
                    spacing: 8

                    // The favourites' placeholder.
                    ColumnLayout {
                        objectName: "categoryPickerFavoritesEmptyState"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        Layout.bottomMargin: 8
                        visible: sheetWindow.onFavorites && sheetWindow.picker.showsFavoritesEmptyState
                        spacing: 8
                        Text {
                            objectName: "categoryPickerFavoritesEmptyTitle"
                            text: sheetWindow.picker ? sheetWindow.picker.favoritesEmptyTitle : ""
                            font: AppFonts.font(AppFonts.demiBold, 16)
                            color: AppPalette.ink
                        }
                        Text {
                            Layout.fillWidth: true
                            text: sheetWindow.picker ? sheetWindow.picker.favoritesEmptyMessage : ""
                            wrapMode: Text.Wrap
                            font: AppFonts.font(AppFonts.medium, 14)
                            color: AppPalette.mutedInk
                        }
                        AbstractButton {
                            objectName: "categoryPickerBrowseAllButton"
                            visible: sheetWindow.onFavorites
                            onClicked: sheetWindow.picker.showAllCategories()
                            contentItem: Text {
                                text: "Browse all categories"
                                font: AppFonts.font(AppFonts.medium, 14)
                                color: AppPalette.accent
                            }
                        }
                    }

                    // The caller's suggestions, below the favourites.
                    ColumnLayout {
                        objectName: "categoryPickerSuggestions"
                        Layout.fillWidth: true
                        Layout.topMargin: sheetWindow.picker ? sheetWindow.picker.suggestionsTopPadding : 4
                        visible: sheetWindow.onFavorites && sheetWindow.picker.showsSuggestions
                        spacing: 8
                        Text {
                            text: "Suggested"
                            font: AppFonts.font(AppFonts.demiBold, 18)
                            color: AppPalette.ink
                        }
                        Repeater {
                            model: sheetWindow.picker ? sheetWindow.picker.suggestionRows : null
                            delegate: CategoryPickerRow {
                                required property int index
                                required title
                                required showsChevron
                                required showsStar
                                required isFavorited
                                Layout.fillWidth: true
                                onSelected: sheetWindow.picker.suggestionRows.activate(index)
                                onStarToggled: sheetWindow.picker.suggestionRows.toggleFavorite(index)
                            }
                        }
                    }

                    Text {
                        objectName: "categoryPickerNoMatches"
                        visible: !sheetWindow.onFavorites && sheetWindow.picker !== null
                                 && sheetWindow.picker.showsNoMatchingCategories
                        text: "No matching categories."
                        font: AppFonts.font(AppFonts.medium, 14)
                        color: AppPalette.mutedInk
                    }

                    Item { implicitHeight: 14 }
                }
            }
        }
    }

    StoreMessageAlertDialog {
        alert: sheetWindow.storeMessages
        hostWindow: sheetWindow
    }
}
