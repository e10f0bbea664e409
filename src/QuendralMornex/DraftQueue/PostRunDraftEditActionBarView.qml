import QtQuick
import QtQuick.Controls
import QuendralMornex

// The edit action bar of the draft selected in the draft queue: "Draft
// Editor" with the unsaved-changes badge, the readiness summary, the title,
// the AI provider and Fill Blank Specifics, then Publish, Save for Later and
// Revert, and the last upload's status with its log. Every rule is the
// backend's; the bar follows the row it is given.
DraftWorkspaceRibbonShell {
    id: bar

    property ContentView contentView
    property string rowId

    readonly property PostRunDraftEditActionBar actionBar: contentView ? contentView.postRunDraftEditActionBar : null

    Binding {
        target: bar.actionBar
        property: "rowId"
        value: bar.rowId
        when: bar.actionBar !== null
    }

    DraftWorkspaceRibbonHeader {
        width: parent.width
        title: "Draft Editor"
        accessories: [
            Component {
                DraftRibbonBadge {
                    objectName: "postRunUnsavedBadge"
                    visible: bar.actionBar ? bar.actionBar.showsUnsavedBadge : false
                    text: "Unsaved changes"
                    systemImage: "pencil.circle.fill"
                    tint: AppPalette.accent
                }
            }
        ]
    }

    DraftReadinessSummary {
        objectName: "postRunReadinessSummary"
        issues: bar.actionBar ? bar.actionBar.readinessIssues : []
    }

    Text {
        objectName: "postRunDisplayTitle"
        width: parent.width
        text: bar.actionBar ? bar.actionBar.displayTitle : ""
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.medium, 11)
        color: AppPalette.mutedInk
        maximumLineCount: 1
        elide: Text.ElideRight
    }

    Row {
        spacing: 8
        EditorLLMProviderMenu {
            anchors.verticalCenter: parent.verticalCenter
            choice: bar.contentView ? bar.contentView.llmProviderChoice : null
            selectedProvider: bar.actionBar ? bar.actionBar.selectedProvider : ""
            isDisabled: bar.actionBar ? !bar.actionBar.providerMenuEnabled : true
            onProviderSelected: (provider) => bar.actionBar.chooseProvider(provider)
        }
        DraftRibbonButton {
            objectName: "postRunFillButton"
            anchors.verticalCenter: parent.verticalCenter
            pillStyle: AppButtonStyle.secondary
            enabled: bar.actionBar ? bar.actionBar.fillEnabled : false
            text: "Fill Blank Specifics"
            symbol: "sparkles"
            inProgress: bar.actionBar ? bar.actionBar.isFilling : false
            progressText: "Filling..."
            onClicked: bar.actionBar.fillBlankSpecifics()
        }
    }

    Row {
        spacing: 8
        DraftRibbonButton {
            objectName: "postRunPublishButton"
            anchors.verticalCenter: parent.verticalCenter
            pillStyle: AppButtonStyle.primary
            enabled: bar.actionBar ? bar.actionBar.publishEnabled : false
            text: "Publish"
            symbol: "arrow.up.circle"
            inProgress: bar.actionBar ? bar.actionBar.isPublishing : false
            progressText: "Publishing..."
            onClicked: bar.actionBar.publish()
        }
        DraftRibbonButton {
            objectName: "postRunSaveForLaterButton"
            anchors.verticalCenter: parent.verticalCenter
            pillStyle: AppButtonStyle.secondary
            enabled: bar.actionBar ? bar.actionBar.saveEnabled : false
            text: "Save for Later"
            symbol: "doc.badge.plus"
            inProgress: bar.actionBar ? bar.actionBar.isSaving : false
            progressText: "Saving..."
            onClicked: bar.actionBar.saveForLater()
        }
        DraftRibbonButton {
            objectName: "postRunRevertButton"
            anchors.verticalCenter: parent.verticalCenter
            pillStyle: AppButtonStyle.ghost
            enabled: bar.actionBar ? bar.actionBar.revertEnabled : false
            text: "Revert"
            symbol: "arrow.uturn.backward.circle"
            onClicked: bar.actionBar.revert()
        }
    }

    Row {
        objectName: "postRunUploadStatusRow"
        visible: bar.actionBar ? bar.actionBar.showsStatusRow : false
        width: parent.width
        spacing: 8
        Text {
            objectName: "postRunUploadStatus"
            width: parent.width - (uploadLogButton.visible ? uploadLogButton.width + parent.spacing : 0)
            text: bar.actionBar ? bar.actionBar.statusMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
        RunActionBarButton {
            id: uploadLogButton
            objectName: "postRunOpenUploadLog"
            visible: bar.actionBar ? bar.actionBar.showsOpenUploadLog : false
            enabled: bar.actionBar ? bar.actionBar.openUploadLogEnabled : false
            pillStyle: AppButtonStyle.ghost
            text: "Open Upload Log"
            onClicked: bar.actionBar.openUploadLog()
        }
    }
}
