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

DraftPublishConfirmationCoordinator::PostRunDependencies ContentView::postRunDraftPublishConfirmationDependencies()
{
    return {
        .isBusy = [this](const Uuid& rowID) { return viewState_.operationsState().isPostRunRowBusy(rowID); },
        .preparedRow = [this](const Uuid& rowID) -> std::optional<PostRunDraftBulkPublishPreparedRow> {
            const ImageRow* row = store_.photoLibrary()->rowWithID(rowID);
            if (!row) return std::nullopt;
            const auto& results = store_.photoLibrary()->rowRunResultsByRowID();
            const auto result = results.find(rowID);
            if (result == results.end() || result->second.status != RowRunStatus::success) return std::nullopt;
            ListingEditorSnapshot snapshot = draftWorkingCopies_.savedDraftSnapshot(
                rowID, draftWorkflows_.postRunFallbackSnapshot(result->second));
            std::vector<SavedDraftImage> images;
            for (const ImportedImage& image : row->images) {
                images.emplace_back(image.id, image.originalFilename, image.storedFilename, image.rotationDegrees);
            }
            std::string name = draftPublishWiring_.postRunDraftPublishDisplayName(rowID, snapshot);
            return PostRunDraftBulkPublishPreparedRow{.rowID = rowID,
                                                      .snapshot = std::move(snapshot),
                                                      .images = std::move(images),
                                                      .displayName = std::move(name)};
        },
        .savedDraftListingReadiness =
            [this](const Uuid&, const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>& images) {
                // A queue row has no legacy shipping of its own yet: the full draft check without it.
                return store_.sellerMarketplaceListingReadiness(
                    {.snapshot = snapshot,
                     .images = images,
                     .legacyShippingDetails = std::nullopt,
                     .legacyTradingValidationMode = LegacyTradingValidationMode::fullDraft,
                     .environment = store_.profile().effectiveEbayEnvironment()},
                    store_.draftReadinessEvaluatorDependencies());
            },
    };
}

} // namespace quendral
