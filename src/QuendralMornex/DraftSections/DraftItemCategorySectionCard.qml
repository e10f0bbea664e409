import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QuendralMornex

// The listing editor's "Item Category" card: the eBay category path (read
// only, selectable with the mouse) with its "Change" button, and the seller's
// store category picked from the synced leaf categories.
ListingSectionShell {
    id: card

    property DraftItemSections section
    // The width of the card's rows; the field frames stack their titles below 657.5.
    property real contentWidth: 720
    property SavedDraftFieldEditorModel editorModel
    readonly property string draftID: section ? section.draftID : ""
    readonly property var storeCategoryLabels: section ? section.storeCategoryLabels : []

    title: "Item Category"
    subtitle: ""
    accent: AppPalette.mutedInk
    fillWidth: false

    Column {
        objectName: "itemCategoryStack"
        width: card.contentWidth
        spacing: 8

        AdaptiveDraftFieldLayout {
            objectName: "ebayCategoryFrame"
            width: parent.width
            title: "eBay Category"
            boxSize: FieldEditorRules.ExtraWide

            RowLayout {
                implicitHeight: Math.max(pathBox.implicitHeight, changeButton.implicitHeight)
                spacing: 8

                Rectangle {
                    id: pathBox
                    Layout.fillWidth: true
                    implicitHeight: Math.max(37.5, pathText.implicitHeight + 17.5)
                    radius: 10
                    color: Qt.rgba(1, 1, 1, 0.74)
                    border.width: 1
                    border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.2)
                    clip: true

                    Flickable {
                        id: pathView
                        objectName: "categoryPathView"
                        anchors.fill: parent
                        anchors.leftMargin: 12.5
                        anchors.rightMargin: 12.5
                        anchors.topMargin: 8.75
                        anchors.bottomMargin: 8.75
                        contentWidth: pathText.implicitWidth
                        contentHeight: height
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true

                        TextEdit {
                            id: pathText
                            objectName: "categoryPathText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.section ? card.section.categoryPath : ""
                            textFormat: TextEdit.PlainText
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.NoWrap
                            font: AppFonts.font(AppFonts.regular, 11)
                            color: AppPalette.mutedInk
                            selectionColor: AppPalette.accent
                        }
                    }
                    // A path wider than the box scrolls; each side that hides
                    // part of it fades out under an ellipsis, so a cut reads
                    // as a cut and not as the whole category.
                    CutTextMark {
                        objectName: "categoryPathCutBefore"
                        anchors.left: parent.left
                        atEnd: false
                        shown: pathView.contentX > 0.5
                        fill: "#ffffff"
                        textColor: pathText.color
                        font: pathText.font
                    }
                    CutTextMark {
                        objectName: "categoryPathCutAfter"
                        anchors.right: parent.right
                        atEnd: true
                        shown: pathView.contentX + pathView.width < pathView.contentWidth - 0.5
                        fill: "#ffffff"
                        textColor: pathText.color
                        font: pathText.font
                    }
                }
                PillButton {
                    id: changeButton
                    objectName: "changeCategoryButton"
                    text: "Change"
                    pillStyle: AppButtonStyle.ghost
                    enabled: card.section ? !card.section.isCategoryActionDisabled : false
                    onClicked: card.section.requestCategoryChange()
                }
            }
        }
        SavedDraftFieldEditor {
            objectName: "storeCategoryField"
            width: parent.width
            editorModel: card.editorModel
            draftID: card.draftID
            fieldName: "Store Category"
            text: card.section ? card.section.storeCategory : ""
            placeholder: card.section ? card.section.storeCategoryPlaceholder : ""
            allowedValuesOverride: card.storeCategoryLabels
            forceChoiceOnly: true
            showDropdownWhenNoAllowedValues: card.storeCategoryLabels.length === 0
            showClearButton: true
            boxSize: FieldEditorRules.ExtraWide
            onValueEdited: value => card.section.storeCategory = value
        }
    }
}
