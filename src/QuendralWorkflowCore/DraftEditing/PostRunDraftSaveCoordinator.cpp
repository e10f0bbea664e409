#include "QuendralWorkflowCore/DraftEditing/PostRunDraftSaveCoordinator.h"

#include <algorithm>
#include <utility>

namespace quendral::PostRunDraftSaveCoordinator {

SavedDraftSourcePlaces savedDraftSourcePlaces(const std::vector<Uuid>& savedDraftSourceRowIDs)
{
    SavedDraftSourcePlaces places;
    for (std::size_t index = 0; index < savedDraftSourceRowIDs.size(); ++index) {
        places.try_emplace(savedDraftSourceRowIDs[index], index);
    }
    return places;
}

std::vector<Uuid> orderedDisplayRowIDs(const std::vector<Uuid>& queueRowIDs,
                                       const std::vector<Uuid>& savedDraftSourceRowIDs)
{
    return orderedDisplayRowIDs(queueRowIDs, savedDraftSourcePlaces(savedDraftSourceRowIDs));
}

std::vector<Uuid> orderedDisplayRowIDs(const std::vector<Uuid>& queueRowIDs, const SavedDraftSourcePlaces& sourcePlaces)
{
    // Looked up per queue row, so the cost follows the queue, not the saved list.
    std::set<Uuid> placed;
    std::vector<std::pair<std::size_t, Uuid>> sourced;
    std::vector<Uuid> others;
    for (const auto& rowID : queueRowIDs) {
        if (!placed.insert(rowID).second) continue;
        if (const auto place = sourcePlaces.find(rowID); place != sourcePlaces.end()) {
            sourced.emplace_back(place->second, rowID);
        } else {
            others.push_back(rowID);
        }
    }
    std::sort(sourced.begin(), sourced.end());
    std::vector<Uuid> order;
    order.reserve(sourced.size() + others.size());
    for (const auto& entry : sourced) order.push_back(entry.second);
    order.insert(order.end(), others.begin(), others.end());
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
