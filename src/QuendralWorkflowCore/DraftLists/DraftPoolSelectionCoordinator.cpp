/*
 * Each function works out the draft pool's next state from its request alone and returns it as a
 * new value, so nothing is remembered between calls. A text or queue that a function does not copy
 * into its result comes back empty, which is how clearing is expressed. Only deleteRows reaches
 * outside, through its callback.
 */
#include "QuendralWorkflowCore/DraftLists/DraftPoolSelectionCoordinator.h"

#include "QuendralWorkflowCore/DraftLists/SavedDraftListCoordinator.h"

namespace quendral::DraftPoolSelectionCoordinator {

DraftPoolSelectionUpdateResult syncSelection(const SyncRequest& request)
{
    DraftPoolSelectionUpdateResult result{
        .selectedRowIDs = draftListIntersection(request.currentSelection, request.validSelectableRowIDs)};
    result.bulkPublishStatusMessage = request.currentBulkPublishStatusMessage;
    // Tests the selection after the intersection: with A ticked and only B selectable it is empty,
    // so without a running publish the progress text and queue are dropped.
    if (!result.selectedRowIDs.empty() || request.isPublishingSelectedDrafts) {
        result.massUpdateStatusMessage = request.currentMassUpdateStatusMessage;
        result.bulkPublishProgressMessage = request.currentBulkPublishProgressMessage;
        result.queuedPublishRowIDs = request.currentQueuedPublishRowIDs;
    }
    return result;
}

DraftPoolSelectionUpdateResult toggleRowSelection(const ToggleRowRequest& request)
{
    DraftPoolSelectionUpdateResult result{.selectedRowIDs = request.currentSelection};
    if (request.isPublishingSelectedDrafts) return result;
    // erase returns 0 when the row was not ticked, and only then is it inserted. Selectability is
    // not checked here.
    if (!result.selectedRowIDs.erase(request.rowID)) result.selectedRowIDs.insert(request.rowID);
    return result;
}

DraftPoolSelectionUpdateResult toggleSelectAll(const ToggleSelectAllRequest& request)
{
    DraftPoolSelectionUpdateResult result{.selectedRowIDs = request.currentSelection};
    if (request.isPublishingSelectedDrafts || request.selectableRowIDs.empty()) return result;
    // Unlike the saved and published lists, the pool replaces the whole
    // selection: ticks on rows that are no longer selectable go too.
    if (request.currentSelection == request.selectableRowIDs)
        result.selectedRowIDs.clear();
    else
        result.selectedRowIDs = request.selectableRowIDs;
    return result;
}

DraftPoolDeleteExecutionResult deleteRows(const DraftPoolDeleteExecutionRequest& request,
                                          const DeleteDependencies& dependencies)
{
    const std::vector<Uuid> rowIDs(request.selectedRowIDs.begin(), request.selectedRowIDs.end());
    if (rowIDs.empty()) return {};
    // The callback must hold a target, since calling an empty std::function throws. The flags are
    // returned only once it finishes.
    dependencies.removeRowsAfterDraftSave(rowIDs);
    return {.shouldClearSelection = true, .shouldHideDeleteConfirmation = true};
}

} // namespace quendral::DraftPoolSelectionCoordinator
