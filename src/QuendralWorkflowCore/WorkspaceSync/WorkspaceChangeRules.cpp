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

bool refreshSavedDraftReadiness(std::map<Uuid, SavedDraftListingReadiness>& readinessByID,
                                const std::vector<SavedListingDraft>& drafts,
                                const std::map<Uuid, std::size_t>& draftIndexByID,
                                const std::optional<std::set<Uuid>>& onlyIDs, const SavedDraftReadinessJudge& judge)
{
    bool changed = false;
    const auto judgeInto = [&](const SavedListingDraft& draft) {
        SavedDraftListingReadiness readiness = judge(draft);
        const auto found = readinessByID.find(draft.id);
        if (found == readinessByID.end()) {
            readinessByID.emplace(draft.id, std::move(readiness));
            changed = true;
        } else if (!(found->second == readiness)) {
            found->second = std::move(readiness);
            changed = true;
        }
    };
    if (!onlyIDs) {
        if (keepEntriesWithKeysIn(readinessByID, draftIndexByID)) changed = true;
        for (const auto& draft : drafts) judgeInto(draft);
        return changed;
    }
    for (const auto& id : *onlyIDs) {
        const auto index = draftIndexByID.find(id);
        if (index == draftIndexByID.end() || index->second >= drafts.size()) {
            if (readinessByID.erase(id) > 0) changed = true;
            continue;
        }
        judgeInto(drafts[index->second]);
    }
    return changed;
}

} // namespace quendral::WorkspaceChangeRules
