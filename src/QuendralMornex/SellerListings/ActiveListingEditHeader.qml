import QtQuick
import QtQuick.Controls
import QuendralMornex

// The Active Listing Editor's header: the title block (the listing's title
// and eBay item id), the readiness badge, and while a session is loaded the
// AI provider, "Publish Edits", "Fill Blank Specifics" and "Open Last Log";
// "Cancel" always. Every rule is the editor's.
Item {
    id: header

    property ContentView contentView
    property var editor: null

    implicitHeight: row.implicitHeight

    Row {
        id: row
        width: parent.width
        spacing: 14

        Column {
            id: titleBlock
            objectName: "activeListingEditTitleBlock"
            width: Math.max(160, row.width - trailing.width - row.spacing)
            spacing: 4

            Text {
                text: "Active Listing Editor"
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 16)
                color: AppPalette.ink
            }
            Text {
                objectName: "activeListingEditListingTitle"
                width: parent.width
                text: header.editor ? header.editor.headerTitleLine
                                    : "Load a live eBay listing into the draft-style editor."
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.medium, 11)
                color: AppPalette.mutedInk
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                objectName: "activeListingEditItemID"
                visible: header.editor ? header.editor.itemIDText !== "" : false
                text: "eBay Item ID: " + (header.editor ? header.editor.itemIDText : "")
                textFormat: Text.PlainText
                font: AppFonts.font(AppFonts.demiBold, 10)
                color: AppPalette.accent
                elide: Text.ElideRight
                width: parent.width
            }
        }

        Row {
            id: trailing
            spacing: 14

            SellerListingsRibbonBadge {
                objectName: "activeListingEditStateBadge"
                anchors.verticalCenter: parent.verticalCenter
                visible: header.editor ? header.editor.hasEditorStateLabel : false
                text: header.editor ? header.editor.editorStateLabel : ""
                systemImage: header.editor && header.editor.editorStateIsReady ? "checkmark.circle"
                                                                                : "exclamationmark.triangle"
                tint: header.editor && header.editor.editorStateIsReady ? AppPalette.success : AppPalette.warning
            }

            Row {
                objectName: "activeListingEditActionRow"
                anchors.verticalCenter: parent.verticalCenter
                visible: header.editor ? header.editor.hasSession : false
                spacing: 10

                EditorLLMProviderMenu {
                    objectName: "activeListingEditProviderMenu"
                    anchors.verticalCenter: parent.verticalCenter
                    choice: header.contentView ? header.contentView.llmProviderChoice : null
                    selectedProvider: header.editor ? header.editor.effectiveProvider : ""
                    isDisabled: header.editor ? header.editor.areEditorActionsDisabled : true
                    onProviderSelected: (provider) => header.editor.chooseProvider(provider)
                }
                DraftRibbonButton {
                    objectName: "activeListingEditPublishButton"
                    anchors.verticalCenter: parent.verticalCenter
                    pillStyle: AppButtonStyle.primary
                    enabled: header.editor ? header.editor.canPublishEdits : false
                    opacity: header.editor ? header.editor.publishButtonOpacity : 0.28
                    text: "Publish Edits"
                    symbol: "arrow.up.circle"
                    inProgress: header.editor ? header.editor.isPublishing : false
                    progressText: "Publishing..."
                    onClicked: header.editor.publishEdits()
                    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.InOutQuad } }
                }
                DraftRibbonButton {
                    objectName: "activeListingEditFillButton"
                    anchors.verticalCenter: parent.verticalCenter
                    pillStyle: AppButtonStyle.secondary
                    enabled: header.editor ? !header.editor.areEditorActionsDisabled : false
                    text: "Fill Blank Specifics"
                    symbol: "sparkles"
                    onClicked: header.editor.presentFillPhotoSelection()
                }
                DraftRibbonButton {
                    objectName: "activeListingEditOpenLogButton"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: header.editor ? header.editor.showsOpenLastLog : false
                    pillStyle: AppButtonStyle.ghost
                    text: "Open Last Log"
                    symbol: "doc.text.magnifyingglass"
                    onClicked: header.editor.openLastLog()
                }
            }

            DraftRibbonButton {
                objectName: "activeListingEditCancelButton"
                anchors.verticalCenter: parent.verticalCenter
                pillStyle: AppButtonStyle.ghost
                text: "Cancel"
                symbol: "xmark"
                // After the click: closing unloads the window this button is in.
                onClicked: Qt.callLater(() => { if (header.editor) header.editor.closeSheet() })
            }
        }
    }
}
