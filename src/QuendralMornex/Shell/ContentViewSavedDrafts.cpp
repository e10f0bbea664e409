// The saved drafts workspace's wiring: its bulk buttons reach the publish
// wiring and the mass update sheet, its list pane's appearance the change
// observation, and a draft not judged yet is judged by the observation's rule.

#include "QuendralMornex/SavedDrafts/SavedDraftsWorkspace.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

void ContentView::makeSavedDraftsWorkspace()
{
    SavedDraftsWorkspace::Wiring wiring{
        .presentBulkPublishConfirmation = [this] { draftPublishWiring_.presentSavedDraftBulkPublishConfirmation(); },
        .presentMassUpdateSheet = [this] { draftWorkflows_.presentDraftMassUpdateSheet(); },
        .syncListPresentation = [this] { workspaceChanges_->savedDraftsListAppeared(); },
        .takeListControls = [this] { workspaceChanges_->savedDraftListControlsChanged(); },
        .liveReadiness =
            [this](const SavedListingDraft& draft) { return workspaceChanges_->liveSavedDraftReadiness(draft); },
    };
    savedDrafts_ = std::make_unique<SavedDraftsWorkspace>(viewState_, store_, std::move(wiring), this);
}

} // namespace quendral
