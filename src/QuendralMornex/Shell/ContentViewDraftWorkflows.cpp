// The main view's share of the draft workflows: what they may call of the
// working copies and the autosave, and the hooks through which the dialogs and
// the category change reach them.

#include "QuendralMornex/Shell/ContentView.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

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
        .savePendingEditsBeforePublish =
            [this](const Uuid& draftID, const ListingEditorSnapshot& fallbackSnapshot,
                   const std::vector<SavedDraftImage>& fallbackImages) {
                savedDraftAutosave_.saveSavedDraftEdits(draftID, fallbackSnapshot, fallbackImages,
                                                        SavedDraftSaveOrigin::publishPreparation);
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
    // A category change asks the model the draft's editor has chosen (else the profile's).
    draftCategoryChange_.hooks().draftEditorLLMProvider = [this](const Uuid& draftID) -> std::optional<LLMProvider> {
        return draftWorkflows_.draftEditorLLMProvider(draftID);
    };
    // The saved draft's category picker suggests by the same rule as the queue's.
    draftPublishWiring_.setDraftCategorySelectionDependencies(
        [this] { return draftCategoryChange_.draftCategorySelectionDependencies(); });
    draftCategoryChange_.hooks().endDraftCategoryChangeOverlay =
        [this](const Uuid& targetID, const AppOperationStatus& status, const std::optional<std::string>& detail) {
            draftPublishWiring_.endDraftCategoryChangeOverlay(targetID, status, detail);
        };
}

} // namespace quendral
