#include "QuendralMornex/MainViewState/DraftOperationsViewState.h"

#include <utility>

namespace quendral {

DraftPublishOverlayState DraftOperationsViewState::publishOverlayState() const
{
    return {.overlayContext = draftPublishOverlayContext,
            .activeOperationID = activeDraftPublishOperationID,
            .isCancellationRequested = draftPublishCancellationRequested};
}

void DraftOperationsViewState::applyPublishOverlayState(DraftPublishOverlayState state)
{
    draftPublishOverlayContext = std::move(state.overlayContext);
    activeDraftPublishOperationID = state.activeOperationID;
    draftPublishCancellationRequested = state.isCancellationRequested;
}

bool DraftOperationsViewState::isSavedDraftBusy(const Uuid& draftID) const
{
    return uploadingSavedDraftIDs.contains(draftID) || changingSavedDraftCategoryIDs.contains(draftID);
}

bool DraftOperationsViewState::isPostRunRowBusy(const Uuid& rowID) const
{
    return uploadingPostRunDraftRowIDs.contains(rowID) || changingPostRunDraftCategoryRowIDs.contains(rowID);
}

void DraftOperationsViewState::cancelAndClearSellerActiveListingEditTasks()
{
    for (auto* task : {&sellerActiveListingEditLoadTask, &sellerActiveListingEditPublishTask,
                       &sellerActiveListingEditEnrichmentTask}) {
        if (*task) (*task)->cancel();
        task->reset();
    }
}

} // namespace quendral
