#include "QuendralWorkflowCore/DraftEditing/PostRunDraftSaveCoordinator.h"

namespace quendral::PostRunDraftSaveCoordinator {

std::vector<Uuid> orderedDisplayRowIDs(const std::vector<Uuid>& queueRowIDs,
                                       const std::vector<Uuid>& savedDraftSourceRowIDs)
{
    const std::set<Uuid> queued(queueRowIDs.begin(), queueRowIDs.end());
    std::set<Uuid> placed;
    std::vector<Uuid> order;
    for (const auto& rowID : savedDraftSourceRowIDs) {
        if (queued.contains(rowID) && placed.insert(rowID).second) order.push_back(rowID);
    }
    for (const auto& rowID : queueRowIDs) {
        if (placed.insert(rowID).second) order.push_back(rowID);
    }
    return order;
}

std::vector<Uuid> orderedSelectedRowIDs(const std::set<Uuid>& selectedRowIDs, const std::vector<Uuid>& displayRowIDs)
{
    std::vector<Uuid> selected;
    for (const auto& rowID : displayRowIDs) {
        if (selectedRowIDs.contains(rowID)) selected.push_back(rowID);
    }
    return selected;
}

std::optional<PostRunDraftSavePreparationResult> prepareSelectedRows(const std::vector<Uuid>& selectedRowIDs,
                                                                     const PrepareDependencies& dependencies)
{
    std::vector<std::pair<Uuid, RowRunResult>> eligible;
    for (const auto& rowID : selectedRowIDs) {
        auto runResult = dependencies.runResultByRowID(rowID);
        if (runResult && runResult->status == RowRunStatus::success)
            eligible.emplace_back(rowID, std::move(*runResult));
    }
    if (eligible.empty()) return std::nullopt;

    PostRunDraftSavePreparationResult prepared;
    for (const auto& [rowID, runResult] : eligible) {
        prepared.rowIDs.push_back(rowID);
        prepared.snapshotsByRowID.insert_or_assign(rowID, dependencies.snapshotForEligibleRow(rowID, runResult));
    }
    return prepared;
}

std::optional<PostRunDraftSaveStartResult> startSave(const StartRequest& request, const StartDependencies& dependencies)
{
    if (request.isAlreadySaving) return std::nullopt;

    auto outcome = dependencies.startSave(request.rowIDs, request.snapshotsByRowID);
    PostRunDraftSaveStartResult result;
    if (const auto* alert = outcome.exactDuplicateAlert()) {
        result.nextDraftExactDuplicateAlertContext = *alert;
    } else if (const auto* pending = outcome.titleConflicts()) {
        result.nextPendingDraftSaveRequest = *pending;
        result.nextShowingDraftSaveConflictDialog = true;
    } else if (const auto* ready = outcome.ready()) {
        result.nextIsSavingSelectedDrafts = true;
        result.executionRequest = *ready;
    }
    return result;
}

} // namespace quendral::PostRunDraftSaveCoordinator
