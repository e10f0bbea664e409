import QtQuick
import QtQuick.Controls
import QuendralMornex

// The edit action bar of the draft selected in the draft queue: "Draft
// Editor" with the unsaved-changes badge, the readiness summary, the title,
// the AI provider and Fill Blank Specifics, then Publish, Save for Later and
// Revert, and the last upload's status with its log (the shell's, shared with
// the saved draft's bar). Every rule is the backend's; the bar follows the row
// it is given.
DraftEditActionBarShell {
    id: bar

    property ContentView contentView
    property string rowId

    actionBar: contentView ? contentView.postRunDraftEditActionBar : null
    providerChoice: contentView ? contentView.llmProviderChoice : null
    namePrefix: "postRun"
    statusRowName: "postRunUploadStatusRow"
    statusMessageName: "postRunUploadStatus"

    Binding {
        target: bar.actionBar
        property: "rowId"
        value: bar.rowId
        when: bar.actionBar !== null
    }

    headerAccessories: [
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

    // Publish, Save for Later and Revert.
    kindRow: Component {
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
    }
}
