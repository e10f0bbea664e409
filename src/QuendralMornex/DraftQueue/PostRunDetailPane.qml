import QtQuick
import QuendralMornex

// The detail column of the draft queue: the selected draft in its editor, or
// a ribbon and a body that say why there is none: nothing selected, the
// draft build failed, or the queue is still loading after the run. The
// workspace decides which.
Item {
    id: pane

    property ContentView contentView
    property var density: ViewDensities.mainWindow
    readonly property DraftQueueWorkspace workspace: contentView ? contentView.draftQueueWorkspace : null
    readonly property int state_: workspace ? workspace.detailState : DraftQueueWorkspace.NoSelection

    objectName: "postRunDetailPane"

    // No selection, failed build, loading: a ribbon with a badge, then the body.
    Column {
        anchors.fill: parent
        spacing: 12
        visible: pane.state_ !== DraftQueueWorkspace.Editor

        DraftWorkspaceRibbonShell {
            width: parent.width
            DraftWorkspaceRibbonHeader {
                width: parent.width
                title: "Draft Editor"
                accessories: [
                    Component {
                        DraftRibbonBadge {
                            objectName: "postRunDetailBadge"
                            text: pane.state_ === DraftQueueWorkspace.Hydrating ? "Drafts are building"
                                  : pane.state_ === DraftQueueWorkspace.Failed ? "Draft build failed"
                                  : "No draft selected"
                            systemImage: pane.state_ === DraftQueueWorkspace.Hydrating ? "hourglass.circle.fill"
                                         : pane.state_ === DraftQueueWorkspace.Failed ? "exclamationmark.triangle.fill"
                                         : "sidebar.right"
                            tint: pane.state_ === DraftQueueWorkspace.Hydrating ? AppPalette.accent
                                  : pane.state_ === DraftQueueWorkspace.Failed ? AppPalette.danger
                                  : AppPalette.mutedInk
                        }
                    }
                ]
            }
        }

        ModernEmptyState {
            objectName: "postRunDetailEmptyState"
            visible: pane.state_ === DraftQueueWorkspace.NoSelection || pane.state_ === DraftQueueWorkspace.Hydrating
            width: parent.width
            height: Math.max(0, parent.height - y)
            title: pane.state_ === DraftQueueWorkspace.Hydrating ? "Draft Queue Is Loading" : "Select a Listing"
            systemImage: pane.state_ === DraftQueueWorkspace.Hydrating ? "gearshape.2.fill" : "sidebar.right"
            description: pane.state_ === DraftQueueWorkspace.Hydrating
                         ? "The editor will unlock automatically when the draft queue finishes loading."
                         : "Choose a listing card to open its details editor."
            density: pane.density
        }

        Item {
            width: parent.width
            height: failedState.implicitHeight + 8
            visible: pane.state_ === DraftQueueWorkspace.Failed

            FailedResultEditorState {
                id: failedState
                objectName: "postRunFailedResult"
                y: 4
                rows: pane.contentView && pane.workspace && parent.visible
                      ? pane.contentView.draftWorkflows.failedResultEditorState(pane.workspace.selectedRowId) : []
            }
        }
    }

    // The selected draft: its action bar above its sections (made only while shown,
    // so leaving this state ends the section reveal it started). It is made over
    // several frames, so the queue's preparation does not end in one long turn; it
    // shows, and names its row to the detail, only once all of it is made.
    Loader {
        objectName: "postRunDraftEditorLoader"
        anchors.fill: parent
        active: pane.state_ === DraftQueueWorkspace.Editor
        asynchronous: true
        sourceComponent: PostRunDraftEditorState {
            contentView: pane.contentView
            rowId: pane.workspace ? pane.workspace.selectedRowId : ""
        }
    }
}
