import QtQuick
import QtQuick.Controls
import QuendralMornex

// The frame of both draft editors' action bars (a saved draft's, a queue
// draft's): "Draft Editor" with the kind's badges and buttons, the readiness
// summary, the title, the AI provider and Fill Blank Specifics, the kind's own
// row, and the last operation's status with the upload log. The two backends
// name the shared members alike, so the shared parts are written once here
// and each kind passes in only what is its own.
DraftWorkspaceRibbonShell {
    id: bar

    /// A SavedDraftActionBar or a PostRunDraftEditActionBar.
    property QtObject actionBar
    property LLMProviderChoice providerChoice
    /// "savedDraft", "postRun": the start of the shared parts' object names.
    property string namePrefix
    property list<Component> headerAccessories
    /// Shown between the provider row and the status row while `showsKindRow` holds.
    property Component kindRow
    property bool showsKindRow: true
    property string statusRowName
    property string statusMessageName

    DraftWorkspaceRibbonHeader {
        width: parent.width
        title: "Draft Editor"
        accessories: bar.headerAccessories
    }

    DraftReadinessSummary {
        objectName: bar.namePrefix + "ReadinessSummary"
        issues: bar.actionBar ? bar.actionBar.readinessIssues : []
    }

    Text {
        objectName: bar.namePrefix + "DisplayTitle"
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
            choice: bar.providerChoice
            selectedProvider: bar.actionBar ? bar.actionBar.selectedProvider : ""
            isDisabled: bar.actionBar ? !bar.actionBar.providerMenuEnabled : true
            onProviderSelected: (provider) => bar.actionBar.chooseProvider(provider)
        }
        DraftRibbonButton {
            objectName: bar.namePrefix + "FillButton"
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

    Loader {
        width: parent.width
        visible: bar.showsKindRow && item !== null
        sourceComponent: bar.kindRow
    }

    Row {
        objectName: bar.statusRowName
        visible: bar.actionBar ? bar.actionBar.showsStatusRow : false
        width: parent.width
        spacing: 8
        Text {
            objectName: bar.statusMessageName
            width: parent.width - (uploadLogButton.visible ? uploadLogButton.width + parent.spacing : 0)
            text: bar.actionBar ? bar.actionBar.statusMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
        RunActionBarButton {
            id: uploadLogButton
            objectName: bar.namePrefix + "OpenUploadLog"
            visible: bar.actionBar ? bar.actionBar.showsOpenUploadLog : false
            enabled: bar.actionBar ? bar.actionBar.openUploadLogEnabled : false
            pillStyle: AppButtonStyle.ghost
            text: "Open Upload Log"
            onClicked: bar.actionBar.openUploadLog()
        }
    }
}
