#include "QuendralWorkflowCore/MassUpdate/DraftMassUpdateExecutionCoordinator.h"

namespace quendral::DraftMassUpdateExecutionCoordinator {

namespace {

std::string massUpdateSummary(std::size_t updatedCount, int unchangedCount, std::size_t requestedCount,
                              std::string_view updatedPrefix)
{
    if (updatedCount > 0) return std::string(updatedPrefix) + " " + std::to_string(updatedCount) + " draft(s).";
    if (unchangedCount >= 0 && std::size_t(unchangedCount) == requestedCount) return "No draft changes were needed.";
    return "No drafts were updated.";
}

} // namespace

SavedDraftMassUpdateExecutionResult executeSavedDrafts(const SavedDraftMassUpdateExecutionRequest& request,
                                                       const Dependencies& dependencies)
{
    const auto& inputs = request.inputs;
    SavedDraftMassUpdateExecutionResult result;
    for (const Uuid& draftID : request.selectedDraftIDs) {
        const auto stored = dependencies.persistedSavedDraftSnapshot(draftID);
        if (!stored) continue;
        ListingEditorSnapshot updated = dependencies.workingSavedDraftSnapshot(draftID, *stored);
        dependencies.applyBulkMassUpdateForm(updated, inputs);
        if (updated == *stored) {
            ++result.unchangedCount;
            continue;
        }
        // The legacy shipping edits go with the snapshot: the caller drops both
        // edit copies of every updated draft.
        const auto answer = dependencies.updateSavedDraft(draftID, updated,
                                                          dependencies.workingSavedDraftLegacyShippingDetails(draftID));
        switch (answer.kind) {
        case SavedDraftUpdateResult::Kind::saved: result.updatedDraftIDs.push_back(draftID); break;
        case SavedDraftUpdateResult::Kind::unchanged: ++result.unchangedCount; break;
        case SavedDraftUpdateResult::Kind::failed: break;
        }
    }
    if (!result.updatedDraftIDs.empty() && dependencies.finishSavedDraftUpdates &&
        !dependencies.finishSavedDraftUpdates().isStored()) {
        // Nothing of this run reached the file; the store reports why.
        result.updatedDraftIDs.clear();
    }
    result.statusMessage = massUpdateSummary(result.updatedDraftIDs.size(), result.unchangedCount,
                                             request.selectedDraftIDs.size(), "Updated and saved");
    result.shouldClearEnabledFlags = !result.updatedDraftIDs.empty();
    return result;
}

PostRunDraftMassUpdateExecutionResult executePostRunDrafts(const PostRunDraftMassUpdateExecutionRequest& request,
                                                           const Dependencies& dependencies)
{
    const auto& inputs = request.inputs;
    PostRunDraftMassUpdateExecutionResult result;
    for (const Uuid& rowID : request.selectedRowIDs) {
        const auto context = dependencies.postRunContext(rowID);
        if (!context) continue;
        ListingEditorSnapshot updated = context->preUpdateSnapshot;
        dependencies.applyBulkMassUpdateForm(updated, inputs);
        if (updated == context->preUpdateSnapshot) {
            ++result.unchangedCount;
            continue;
        }
        dependencies.setPostRunWorkingSnapshot(rowID, updated, context->persistedSnapshot);
        result.updatedRowIDs.push_back(rowID);
        result.uploadStatusByRowID[rowID] = dependencies.postRunUploadStatusMessage(rowID, updated);
    }
    result.statusMessage = massUpdateSummary(result.updatedRowIDs.size(), result.unchangedCount,
                                             request.selectedRowIDs.size(), "Updated");
    result.shouldClearEnabledFlags = !result.updatedRowIDs.empty();
    return result;
}

} // namespace quendral::DraftMassUpdateExecutionCoordinator
