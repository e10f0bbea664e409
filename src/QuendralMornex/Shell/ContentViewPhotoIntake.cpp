// The photo intake's wiring: the workflow on screen, whether the post-run
// results take the workspace, the workspace reset, and the resolver that
// turns files dropped from outside the program into an import.

#include "QuendralMornex/Shell/ContentView.h"

#include "QuendralWorkflowCore/WorkspaceNavigation/WorkspaceNavigationRules.h"

namespace quendral {

PhotoIntake::Wiring ContentView::wirePhotoIntake()
{
    return {
        .selectedWorkflowPresetID = [this] { return workspaceNavigation_.selectedWorkflowPresetID(); },
        .shouldShowPostRunListingWorkspace =
            [this] {
                return WorkspaceNavigationRules::shouldShowPostRunListingWorkspace(
                    {.mainScreenMode = viewState_.shellState().mainScreenMode,
                     .isPostRunCollapseMode = viewState_.draftsState().isPostRunCollapseMode,
                     .postRunWorkflowPresetID = viewState_.draftsState().postRunWorkflowPresetID});
            },
        .resetWorkspaceToMainScreen = [this] { dialogs_->resetWorkspaceToMainScreen(); },
        // Files from outside the program go through the dropped-file resolver.
        .importDroppedFiles =
            [this](const QList<QUrl>& urls, const QVariantMap& imageDataByFormat) {
                return droppedFiles_.importDroppedItemsIntoPool(urls, imageDataByFormat);
            },
        .canAcceptFileDrop = [this] { return droppedFiles_.canAcceptDrop(); },
    };
}

} // namespace quendral
