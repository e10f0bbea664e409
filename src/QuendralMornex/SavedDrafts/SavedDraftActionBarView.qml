import QtQuick
import QtQuick.Controls
import QuendralMornex

// The edit action bar of the saved draft shown: "Draft Editor" with the
// autosave badge and the draft's actions, the readiness summary, the title,
// the AI provider and Fill Blank Specifics, the autosave line and the last
// operation's status with the upload log (the shell's, shared with the draft
// queue's bar). Every rule is the backend's.
DraftEditActionBarShell {
    id: bar
    liesOnBackdrop: true

    namePrefix: "savedDraft"
    statusRowName: "savedDraftStatusRow"
    statusMessageName: "savedDraftStatusMessage"
    headerAccessories: [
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
                onClicked: {
                    restoreMenu.offersVersions = true
                    restoreMenu.popup(restoreButton, 0, restoreButton.height + 4)
                }

                AppMenu {
                    id: restoreMenu
                    objectName: "savedDraftRestoreMenu"
                    // The versions' items exist only while the menu is open: made
                    // afresh for every draft shown, a closed menu's items cost each
                    // switch to another draft more than the rest of the bar.
                    property bool offersVersions: false
                    onClosed: offersVersions = false
                    ModelMenuItems {
                        targetMenu: restoreMenu
                        model: restoreMenu.offersVersions && bar.actionBar ? bar.actionBar.restorableVersions : []
                        delegate: AppMenuItem {
                            required property var modelData
                            required property int index
                            objectName: "savedDraftRestoreVersion_" + index
                            text: modelData.label
                            // The restore replaces the menu's items, this one among
                            // them, before the menu would close on its own; closing
                            // it takes this item away at once, so what the restore
                            // needs is read first.
                            onTriggered: {
                                const versionID = modelData.versionID
                                const actionBar = bar.actionBar
                                restoreMenu.close()
                                actionBar.restoreVersion(versionID)
                            }
                        }
                    }
                }
            }
        }
    ]

    // The autosave line.
    showsKindRow: actionBar ? actionBar.showsAutosaveDetail : false
    kindRow: Component {
        Text {
            objectName: "savedDraftAutosaveDetail"
            width: parent.width
            text: bar.actionBar ? bar.actionBar.autosaveDetailText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: AppFonts.font(AppFonts.medium, 10)
            color: bar.actionBar ? bar.actionBar.autosaveDetailTint : AppPalette.mutedInk
        }
    }
}
