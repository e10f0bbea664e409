#include "QuendralWorkflowCore/DraftLists/SavedDraftListCoordinator.h"

#include <algorithm>
#include <iterator>

namespace quendral {

std::set<Uuid> draftListIntersection(const std::set<Uuid>& selection, const std::set<Uuid>& allowed)
{
    std::set<Uuid> kept;
    std::set_intersection(selection.begin(), selection.end(), allowed.begin(), allowed.end(),
                          std::inserter(kept, kept.end()));
    return kept;
}

std::optional<Uuid> draftListSyncedCurrentID(const std::vector<Uuid>& filteredIDs, const std::optional<Uuid>& current)
{
    if (filteredIDs.empty()) return std::nullopt;
    if (current && std::find(filteredIDs.begin(), filteredIDs.end(), *current) != filteredIDs.end()) return current;
    return filteredIDs.front();
}

std::set<Uuid> draftListToggledSelectAll(const std::set<Uuid>& currentSelection, const std::set<Uuid>& visibleIDs)
{
    if (visibleIDs.empty()) return currentSelection;
    std::set<Uuid> selection = currentSelection;
    const bool allTicked = std::includes(currentSelection.begin(), currentSelection.end(), visibleIDs.begin(),
                                         visibleIDs.end());
    for (const Uuid& id : visibleIDs) {
        if (allTicked)
            selection.erase(id);
        else
            selection.insert(id);
    }
    return selection;
}

namespace SavedDraftListCoordinator {

std::optional<Uuid> syncSelection(const std::vector<Uuid>& filteredDraftIDs,
                                  const std::optional<Uuid>& currentSelectedDraftID)
{
    return draftListSyncedCurrentID(filteredDraftIDs, currentSelectedDraftID);
}

SavedDraftListPresentationResult syncListPresentation(const ListPresentationRequest& request)
{
    SavedDraftListPresentationResult result{
        .selectedDraftID = syncSelection(request.filteredDraftIDs, request.currentSelectedDraftID),
        .selectedBulkIDs = draftListIntersection(request.selectedBulkIDs, request.visibleDraftIDs),
    };
    if (result.selectedBulkIDs.empty()) {
        result.shouldHideMassUpdateConfirmation = true;
        result.shouldHideMassUpdateSheet = true;
    } else {
        result.massUpdateStatusMessage = request.currentMassUpdateStatusMessage;
        result.bulkPublishStatusMessage = request.currentBulkPublishStatusMessage;
    }
    return result;
}

std::set<Uuid> toggleBulkSelection(const std::set<Uuid>& currentSelection, const Uuid& draftID)
{
    std::set<Uuid> selection = currentSelection;
    if (!selection.erase(draftID)) selection.insert(draftID);
    return selection;
}

std::set<Uuid> toggleSelectAll(const std::set<Uuid>& currentSelection, const std::set<Uuid>& visibleDraftIDs)
{
    return draftListToggledSelectAll(currentSelection, visibleDraftIDs);
}

SavedDraftDeleteExecutionResult deleteDrafts(const SavedDraftDeleteExecutionRequest& request,
                                             const DeleteDependencies& dependencies)
{
    const std::vector<Uuid> draftIDs(request.selectedDraftIDs.begin(), request.selectedDraftIDs.end());
    if (draftIDs.empty()) return {};
    dependencies.deleteSavedDrafts(draftIDs);
    return {.shouldClearSelection = true, .shouldHideDeleteConfirmation = true};
}

SavedDraftStateSyncResult syncState(const std::set<Uuid>& validDraftIDs, const std::set<Uuid>& selectedBulkIDs)
{
    SavedDraftStateSyncResult result{.selectedBulkIDs = draftListIntersection(selectedBulkIDs, validDraftIDs)};
    result.shouldHideMassUpdateConfirmation = result.selectedBulkIDs.empty();
    result.shouldHideMassUpdateSheet = result.selectedBulkIDs.empty();
    return result;
}

} // namespace SavedDraftListCoordinator
} // namespace quendral
