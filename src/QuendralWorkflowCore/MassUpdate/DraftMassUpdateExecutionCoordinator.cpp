#include "QuendralWorkflowCore/MassUpdate/DraftMassUpdateExecutionCoordinator.h"

#include "QuendralFoundation/CountedWords.h"
#include "QuendralWorkflowCore/MassUpdate/DraftMassUpdateExecutionSteps.h"

namespace quendral::DraftMassUpdateExecutionCoordinator {

namespace {

std::string massUpdateSummary(std::size_t updatedCount, int unchangedCount, std::size_t requestedCount,
                              std::string_view updatedPrefix)
{
    if (updatedCount > 0)
        return std::string(updatedPrefix) + " " + text::counted(updatedCount, "draft", "drafts") + ".";
    if (unchangedCount >= 0 && std::size_t(unchangedCount) == requestedCount) return "No draft changes were needed.";
    return "No drafts were updated.";
}

} // namespace

SavedDraftMassUpdateExecutionResult executeSavedDrafts(const SavedDraftMassUpdateExecutionRequest& request,
                                                       const Dependencies& dependencies)
{
    SavedDraftMassUpdateExecutionResult result;
    for (const Uuid& draftID : request.selectedDraftIDs)
        executeSavedDraft(draftID, request.inputs, dependencies, result);
    finishSavedDrafts(request, dependencies, result);
    return result;
}

bool executeSavedDraft(const Uuid& draftID, const SavedDraftMassUpdateApplicationInputs& inputs,
                       const Dependencies& dependencies, SavedDraftMassUpdateExecutionResult& result)
{
    const auto stored = dependencies.persistedSavedDraftSnapshot(draftID);
    if (!stored) return false;
    ListingEditorSnapshot updated = dependencies.workingSavedDraftSnapshot(draftID, *stored);
    dependencies.applyBulkMassUpdateForm(updated, inputs);
    if (updated == *stored) {
        ++result.unchangedCount;
        return false;
    }
    // The legacy shipping edits go with the snapshot: the caller drops both
    // edit copies of every updated draft.
    const auto answer = dependencies.updateSavedDraft(draftID, updated,
                                                      dependencies.workingSavedDraftLegacyShippingDetails(draftID));
    switch (answer.kind) {
    case SavedDraftUpdateResult::Kind::saved: result.updatedDraftIDs.push_back(draftID); return true;
    case SavedDraftUpdateResult::Kind::unchanged: ++result.unchangedCount; return false;
    case SavedDraftUpdateResult::Kind::failed: return false;
    }
    return false;
}

void finishSavedDrafts(const SavedDraftMassUpdateExecutionRequest& request, const Dependencies& dependencies,
                       SavedDraftMassUpdateExecutionResult& result)
{
    if (!result.updatedDraftIDs.empty() && dependencies.finishSavedDraftUpdates &&
        !dependencies.finishSavedDraftUpdates().isStored()) {
        // Nothing of this run reached the file; the store reports why.
        result.updatedDraftIDs.clear();
    }
    result.statusMessage = massUpdateSummary(result.updatedDraftIDs.size(), result.unchangedCount,
                                             request.selectedDraftIDs.size(), "Updated and saved");
    result.shouldClearEnabledFlags = !result.updatedDraftIDs.empty();
}

SavedDraftMassUpdateExecutionResult savedDraftsWriteEnded(SavedDraftMassUpdateExecutionResult result,
                                                          const std::optional<std::string>& failure)
{
    if (!failure) return result;
    result.updatedDraftIDs.clear();
    result.statusMessage = "Failed to save draft changes: " + *failure;
    result.shouldClearEnabledFlags = false;
    return result;
}

PostRunDraftMassUpdateExecutionResult executePostRunDrafts(const PostRunDraftMassUpdateExecutionRequest& request,
                                                           const Dependencies& dependencies)
{
    PostRunDraftMassUpdateExecutionResult result;
    for (const Uuid& rowID : request.selectedRowIDs) executePostRunDraft(rowID, request.inputs, dependencies, result);
    finishPostRunDrafts(request, result);
    return result;
}

bool executePostRunDraft(const Uuid& rowID, const SavedDraftMassUpdateApplicationInputs& inputs,
                         const Dependencies& dependencies, PostRunDraftMassUpdateExecutionResult& result)
{
    const auto context = dependencies.postRunContext(rowID);
    if (!context) return false;
    ListingEditorSnapshot updated = context->preUpdateSnapshot;
    dependencies.applyBulkMassUpdateForm(updated, inputs);
    if (updated == context->preUpdateSnapshot) {
        ++result.unchangedCount;
        return false;
    }
    dependencies.setPostRunWorkingSnapshot(rowID, updated, context->persistedSnapshot);
    result.updatedRowIDs.push_back(rowID);
    result.uploadStatusByRowID[rowID] = dependencies.postRunUploadStatusMessage(rowID, updated);
    return true;
}

void finishPostRunDrafts(const PostRunDraftMassUpdateExecutionRequest& request,
                         PostRunDraftMassUpdateExecutionResult& result)
{
    result.statusMessage = massUpdateSummary(result.updatedRowIDs.size(), result.unchangedCount,
                                             request.selectedRowIDs.size(), "Updated");
    result.shouldClearEnabledFlags = !result.updatedRowIDs.empty();
}

} // namespace quendral::DraftMassUpdateExecutionCoordinator
