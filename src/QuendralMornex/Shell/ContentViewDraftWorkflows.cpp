// The main view's share of the draft workflows: what they may call of the
// working copies and the autosave, and the hooks through which the dialogs and
// the category change reach them.

#include "QuendralMornex/Shell/ContentView.h"

#include <set>

namespace quendral {

DraftWorkingCopyAccess ContentView::draftWorkingCopyAccess()
{
    return {
        .savedDraftSnapshot =
            [this](const Uuid& draftID, const ListingEditorSnapshot& fallback) {
                return draftWorkingCopies_.savedDraftSnapshot(draftID, fallback);
            },
        .persistedSavedDraftSnapshot =
            [this](const Uuid& draftID, const ListingEditorSnapshot& fallback) {
                return draftWorkingCopies_.persistedSavedDraftSnapshot(draftID, fallback);
            },
        .originalPostRunDraftSnapshot =
            [this](const Uuid& rowID) { return draftWorkingCopies_.originalPostRunDraftSnapshot(rowID); },
        .setSavedDraftWorkingSnapshot =
            [this](const Uuid& draftID, const ListingEditorSnapshot& snapshot, const ListingEditorSnapshot& fallback) {
                draftWorkingCopies_.setSavedDraftWorkingSnapshot(draftID, snapshot, fallback);
            },
        .savedDraftImageWorkspaceState = [this] { return draftWorkingCopies_.savedDraftImageWorkspaceState(); },
        .savedDraftImageWorkspaceDependencies =
            [this] { return draftWorkingCopies_.savedDraftImageWorkspaceDependencies(); },
        .applySavedDraftImageWorkspaceState =
            [this](const SavedDraftImageWorkspaceState& state) {
                draftWorkingCopies_.applySavedDraftImageWorkspaceState(state);
            },
        .cancelSavedDraftAutosave =
            [this](const Uuid& draftID) {
                savedDraftAutosave_.cancelSavedDraftAutosave(draftID,
                                                             SavedDraftAutosaveCoordinator::PhaseOnCancel::clear);
            },
    };
}

void ContentView::wireDraftWorkflows()
{
    // The title-conflict dialog's answer runs as any ready save does.
    dialogs_->hooks().performDraftSave = [this](const DraftSaveExecutionRequest& request) {
        draftSaveOrchestration_.performDraftSave(request);
    };
    // The change observer prunes the per-draft buffers when rows or saved drafts go.
    workspaceChanges_->hooks().syncListingDrafts = [this] { draftEditBufferSync_.syncListingDrafts(); };
    workspaceChanges_->hooks().syncSavedDraftEditBuffers = [this](const std::set<Uuid>& validDraftIDs) {
        draftEditBufferSync_.syncSavedDraftEditBuffers(validDraftIDs);
    };
    draftCategoryChange_.hooks().endDraftCategoryChangeOverlay =
        [this](const Uuid& targetID, const AppOperationStatus& status, const std::optional<std::string>& detail) {
            draftPublishWiring_.endDraftCategoryChangeOverlay(targetID, status, detail);
        };
}

} // namespace quendral
