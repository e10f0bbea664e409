import QtQuick
import QtQuick.Controls
import QuendralMornex

// The edit action bar of the saved draft shown: "Draft Editor" with the
// autosave badge and the draft's actions, the readiness summary, the title,
// the AI provider and Fill Blank Specifics, the autosave line and the last
// operation's status with the upload log. Every rule is the backend's.
DraftWorkspaceRibbonShell {
    id: bar

    property SavedDraftActionBar actionBar
    property LLMProviderChoice providerChoice

    DraftWorkspaceRibbonHeader {
        width: parent.width
        title: "Draft Editor"
        accessories: [
            Component {
                DraftRibbonBadge {
                    objectName: "savedDraftAutosaveBadge"
                    visible: bar.actionBar ? bar.actionBar.showsAutosaveBadge : false
                    text: bar.actionBar ? bar.actionBar.autosaveBadgeText : ""
                    systemImage: bar.actionBar ? bar.actionBar.autosaveBadgeSymbol : ""
                    tint: bar.actionBar ? bar.actionBar.autosaveBadgeTint : AppPalette.mutedInk
                }
            },
            Component {
                DraftRibbonButton {
                    objectName: "savedDraftPublishButton"
                    pillStyle: AppButtonStyle.primary
                    enabled: bar.actionBar ? bar.actionBar.publishEnabled : false
                    text: "Publish"
                    symbol: "arrow.up.circle"
                    inProgress: bar.actionBar ? bar.actionBar.isPublishing : false
                    progressText: "Publishing..."
                    onClicked: bar.actionBar.publish()
                }
            },
            Component {
                DraftRibbonButton {
                    objectName: "savedDraftConvertButton"
                    visible: bar.actionBar ? bar.actionBar.showsConvert : false
                    pillStyle: AppButtonStyle.secondary
                    enabled: bar.actionBar ? bar.actionBar.convertEnabled : false
                    text: "Convert to Policies"
                    symbol: "arrow.triangle.2.circlepath"
                    onClicked: bar.actionBar.convertToBusinessPolicies()
                }
            },
            Component {
                DraftRibbonButton {
                    id: restoreButton
                    objectName: "savedDraftRestoreButton"
                    pillStyle: AppButtonStyle.ghost
                    enabled: bar.actionBar ? bar.actionBar.restoreEnabled : false
                    text: "Restore Version"
                    symbol: "clock.arrow.circlepath"
                    onClicked: restoreMenu.popup(restoreButton, 0, restoreButton.height + 4)

                    Menu {
                        id: restoreMenu
                        objectName: "savedDraftRestoreMenu"
                        // As wide as the longest label: the titles tell the versions apart.
                        width: {
                            let widest = implicitWidth
                            for (let index = 0; index < count; ++index)
                                widest = Math.max(widest, itemAt(index).implicitWidth + leftPadding + rightPadding)
                            return widest
                        }
                        Instantiator {
                            model: bar.actionBar ? bar.actionBar.restorableVersions : []
                            delegate: MenuItem {
                                required property var modelData
                                required property int index
                                objectName: "savedDraftRestoreVersion_" + index
                                text: modelData.label
                                // The restore replaces the menu's items, this one among
                                // them, before the menu would close on its own.
                                onTriggered: {
                                    const versionID = modelData.versionID
                                    restoreMenu.close()
                                    bar.actionBar.restoreVersion(versionID)
                                }
                            }
                            onObjectAdded: (index, object) => restoreMenu.insertItem(index, object)
                            onObjectRemoved: (index, object) => restoreMenu.removeItem(object)
                        }
                    }
                }
            }
        ]
    }

    DraftReadinessSummary {
        objectName: "savedDraftReadinessSummary"
        issues: bar.actionBar ? bar.actionBar.readinessIssues : []
    }

    Text {
        objectName: "savedDraftDisplayTitle"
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
            objectName: "savedDraftFillButton"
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

    Text {
        objectName: "savedDraftAutosaveDetail"
        visible: bar.actionBar ? bar.actionBar.showsAutosaveDetail : false
        width: parent.width
        text: bar.actionBar ? bar.actionBar.autosaveDetailText : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: AppFonts.font(AppFonts.medium, 10)
        color: bar.actionBar ? bar.actionBar.autosaveDetailTint : AppPalette.mutedInk
    }

    Row {
        objectName: "savedDraftStatusRow"
        visible: bar.actionBar ? bar.actionBar.showsStatusRow : false
        width: parent.width
        spacing: 8
        Text {
            objectName: "savedDraftStatusMessage"
            width: parent.width - (uploadLogButton.visible ? uploadLogButton.width + parent.spacing : 0)
            text: bar.actionBar ? bar.actionBar.statusMessage : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.mutedInk
        }
        RunActionBarButton {
            id: uploadLogButton
            objectName: "savedDraftOpenUploadLog"
            visible: bar.actionBar ? bar.actionBar.showsOpenUploadLog : false
            enabled: bar.actionBar ? bar.actionBar.openUploadLogEnabled : false
            pillStyle: AppButtonStyle.ghost
            text: "Open Upload Log"
            onClicked: bar.actionBar.openUploadLog()
        }
    }
}
