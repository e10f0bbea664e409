#include "QuendralWorkflowCore/WorkspaceSync/WorkspaceChangeRules.h"

#include <algorithm>

#include "QuendralWorkflowCore/DraftEditing/PostRunDraftSaveCoordinator.h"

namespace quendral::WorkspaceChangeRules {

std::vector<Uuid> rowsWithRunResultIDs(const std::vector<ImageRow>& rows,
                                       const std::map<Uuid, RowRunResult>& runResultsByRowID)
{
    std::vector<Uuid> ids;
    for (const auto& row : rows) {
        if (runResultsByRowID.contains(row.id)) ids.push_back(row.id);
    }
    return ids;
}

std::vector<Uuid> postRunDisplayRowIDs(const std::vector<ImageRow>& rows,
                                       const std::map<Uuid, RowRunResult>& runResultsByRowID,
                                       const std::vector<SavedListingDraft>& savedDrafts)
{
    const std::vector<Uuid> queueRowIDs = rowsWithRunResultIDs(rows, runResultsByRowID);
    if (queueRowIDs.empty()) return {};
    std::vector<Uuid> sourceRowIDs;
    sourceRowIDs.reserve(savedDrafts.size());
    for (const auto& draft : savedDrafts) sourceRowIDs.push_back(draft.sourceRowID);
    return PostRunDraftSaveCoordinator::orderedDisplayRowIDs(queueRowIDs, sourceRowIDs);
}

std::vector<Uuid> postRunDisplayRowIDs(const std::vector<ImageRow>& rows,
                                       const std::map<Uuid, RowRunResult>& runResultsByRowID,
                                       const std::map<Uuid, std::size_t>& savedDraftSourcePlaces)
{
    const std::vector<Uuid> queueRowIDs = rowsWithRunResultIDs(rows, runResultsByRowID);
    if (queueRowIDs.empty()) return {};
    return PostRunDraftSaveCoordinator::orderedDisplayRowIDs(queueRowIDs, savedDraftSourcePlaces);
}

std::vector<Uuid> draftPoolSelectableRowIDs(const std::vector<Uuid>& displayRowIDs,
                                            const std::map<Uuid, RowRunResult>& runResultsByRowID)
{
    std::vector<Uuid> ids;
    for (const auto& id : displayRowIDs) {
        const auto found = runResultsByRowID.find(id);
        if (found != runResultsByRowID.end() && found->second.status == RowRunStatus::success) ids.push_back(id);
    }
    return ids;
}

ExpandedRowSyncResult syncExpandedRowSelection(const ExpandedRowSyncRequest& request)
{
    ExpandedRowSyncResult result{.expandedRunRowID = request.expandedRunRowID,
                                 .postRunSessionHadDraftPool = request.postRunSessionHadDraftPool};
    if (!request.hasRows) {
        result.expandedRunRowID.reset();
        if (!request.isPostRunCollapseMode) result.postRunSessionHadDraftPool = false;
        return result;
    }
    if (request.isPostRunCollapseMode && !request.hasRowsWithRunResults) {
        result.expandedRunRowID.reset();
        return result;
    }
    if (!request.isPostRunCollapseMode || !request.expandedRunRowID) return result;
    const auto& display = request.postRunDisplayRowIDs;
    if (std::find(display.begin(), display.end(), *request.expandedRunRowID) != display.end()) return result;
    result.expandedRunRowID = display.empty() ? std::nullopt : std::optional<Uuid>(display.front());
    return result;
}

CompletedRunStep completedRunStep(bool shouldShowPostRunListingWorkspace, RunPresetID selectedWorkflowPresetID,
                                  bool hasRowsWithRunResults)
{
    const bool isFastID = runPresetDefinition(selectedWorkflowPresetID).id == RunPresetID::fastItemIdentification;
    if (shouldShowPostRunListingWorkspace && !isFastID && hasRowsWithRunResults)
        return CompletedRunStep::beginDraftPoolHydration;
    return CompletedRunStep::refreshListingEntries;
}

bool keepsCategoryPicker(const Uuid& draftID, const std::set<Uuid>& rowIDs, const std::set<Uuid>& savedDraftIDs)
{
    return rowIDs.contains(draftID) || savedDraftIDs.contains(draftID);
}

SavedDraftsChange savedDraftsChange(const SavedDraftsFingerprint& previous, const SavedDraftsFingerprint& current)
{
    SavedDraftsChange change;
    std::map<Uuid, std::uint64_t> previousRevisionByID;
    for (const auto& [id, revision] : previous) previousRevisionByID.try_emplace(id, revision);
    std::set<Uuid> currentIDs;
    for (const auto& [id, revision] : current) {
        currentIDs.insert(id);
        const auto found = previousRevisionByID.find(id);
        if (found == previousRevisionByID.end() || found->second != revision) change.changedIDs.insert(id);
    }
    for (const auto& [id, revision] : previousRevisionByID) {
        if (!currentIDs.contains(id)) change.removedIDs.insert(id);
    }
    if (change.changedIDs.empty() && change.removedIDs.empty() && previous != current) change.orderChanged = true;
    return change;
}

std::optional<std::map<Uuid, SavedDraftListingReadiness>> refreshedSavedDraftReadiness(
    const std::map<Uuid, SavedDraftListingReadiness>& current, const std::vector<SavedListingDraft>& drafts,
    const std::map<Uuid, std::size_t>& draftIndexByID, const std::optional<std::set<Uuid>>& onlyIDs,
    const SavedDraftReadinessJudge& judge)
{
    if (!onlyIDs) {
        std::map<Uuid, SavedDraftListingReadiness> all;
        for (const auto& draft : drafts) all.try_emplace(draft.id, judge(draft));
        if (all == current) return std::nullopt;
        return all;
    }
    // Judge the named drafts first; the shared map is copied only when one differs.
    std::map<Uuid, std::optional<SavedDraftListingReadiness>> updates;
    bool differs = false;
    for (const auto& id : *onlyIDs) {
        const auto index = draftIndexByID.find(id);
        const auto found = current.find(id);
        if (index == draftIndexByID.end() || index->second >= drafts.size()) {
            if (found != current.end()) differs = true;
            updates.emplace(id, std::nullopt);
            continue;
        }
        SavedDraftListingReadiness readiness = judge(drafts[index->second]);
        if (found == current.end() || !(found->second == readiness)) differs = true;
        updates.emplace(id, std::move(readiness));
    }
    if (!differs) return std::nullopt;
    std::map<Uuid, SavedDraftListingReadiness> next = current;
    for (auto& [id, readiness] : updates) {
        if (readiness) {
            next.insert_or_assign(id, std::move(*readiness));
        } else {
            next.erase(id);
        }
    }
    return next;
}

} // namespace quendral::WorkspaceChangeRules
