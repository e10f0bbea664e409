import QtQuick
import QtQuick.Layouts
import QuendralMornex

// The Draft Builder's and Fast ID's screen: the setup landing, the
// fixed-count build panel, or the action bar and status bar above the photo
// library and rows (after a run, the draft queue or results in their place).
// The bars, the fixed-count panel and the library are placed by their own
// views into the slots below.
Item {
    id: workspace

    property WorkspaceNavigation navigation
    property ContentView contentView
    property var density: ViewDensities.mainWindow
    readonly property int face: navigation ? navigation.runWorkspaceFace : WorkspaceNavigation.SetupLanding

    WorkflowSetupLanding {
        objectName: "workflowSetupLanding"
        anchors.fill: parent
        visible: workspace.face === WorkspaceNavigation.SetupLanding
        navigation: workspace.navigation
    }

    ColumnLayout {
        objectName: "fixedCountWorkspace"
        anchors.fill: parent
        visible: workspace.face === WorkspaceNavigation.FixedCountBuild
        spacing: workspace.density.rootSpacing

        Item {
            objectName: "fixedCountWorkflowSlot"
            Layout.fillWidth: true
            Layout.fillHeight: true

            // Photo intake: the fixed-count intake and review (PhotoIntake/).
            // It follows the intake only while it shows: its bar and built
            // rows are lists made afresh with every change the intake
            // announces, which is every step of a run.
            FixedCountWorkspace {
                anchors.fill: parent
                visible: workspace.face === WorkspaceNavigation.FixedCountBuild
                intake: workspace.contentView && workspace.face === WorkspaceNavigation.FixedCountBuild
                        ? workspace.contentView.photoIntake : null
                providerChoice: workspace.contentView ? workspace.contentView.llmProviderChoice : null
                density: workspace.density
            }
        }
    }

    ColumnLayout {
        objectName: "runWorkingLayout"
        anchors.fill: parent
        visible: workspace.face === WorkspaceNavigation.Working
        spacing: workspace.density.rootSpacing

        Item {
            objectName: "runActionBarSlot"
            Layout.fillWidth: true
            implicitHeight: childrenRect.height

            RunActionBarView {
                width: parent.width
                bar: workspace.contentView ? workspace.contentView.runActionBar : null
                providerChoice: workspace.contentView ? workspace.contentView.llmProviderChoice : null
            }
        }
        Item {
            objectName: "runStatusBarSlot"
            Layout.fillWidth: true
            implicitHeight: childrenRect.height

            RunStatusBarView { width: parent.width; bar: workspace.contentView ? workspace.contentView.runStatusBar : null }
        }
        Item {
            objectName: "poolAndRowsSlot"
            Layout.fillWidth: true
            Layout.fillHeight: true

            // Photo intake: the photo library and the group rows (PhotoIntake/).
            PhotoIntakePanel {
                objectName: "photoIntakePanel"
                anchors.fill: parent
                intake: workspace.contentView ? workspace.contentView.photoIntake : null
                store: workspace.contentView ? workspace.contentView.store : null
                density: workspace.density
                // Post-run results: the Fast ID results after a Fast ID run
                // (FastIDResults/), the draft queue after a Draft Builder run (DraftQueue/).
                postRunResults: Component {
                    Item {
                        id: postRunResultsFace
                        readonly property ContentView view: workspace.contentView
                        readonly property var faceDensity: workspace.density
                        readonly property int panel: view ? view.photoIntake.panel : PhotoIntake.LibraryAndRows

                        // Each face is made only while it shows. The draft queue is made over
                        // several frames: the turn that ends a run has enough to do without
                        // building the queue's whole tree at once, and its loader shows it only
                        // once all of it is made.
                        Loader {
                            objectName: "fastIDResultsSlot"
                            anchors.fill: parent
                            active: postRunResultsFace.panel === PhotoIntake.FastIDResults
                            sourceComponent: FastIDResultsWorkspaceView {
                                objectName: "fastIDResultsWorkspace"
                                workspace: postRunResultsFace.view.fastIDResults
                                usageRibbon: postRunResultsFace.view.runUsageRibbon
                                density: postRunResultsFace.faceDensity
                            }
                        }
                        Loader {
                            objectName: "draftQueueSlot"
                            anchors.fill: parent
                            active: postRunResultsFace.panel === PhotoIntake.PostRunDraftQueue
                            asynchronous: true
                            sourceComponent: DraftQueueWorkspaceView {
                                contentView: postRunResultsFace.view
                                density: postRunResultsFace.faceDensity
                            }
                        }
                    }
                }
            }
        }
    }
}
