// The main view's cancel actions: a lock's cancel button routed by the lock's
// kind, and the draft publish's own stop, which the publish overlay's cancel
// button calls too. Every one is a request; nothing is rolled back here.

#include <QString>

#include <algorithm>
#include <vector>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/OperationLocks/OperationCancellationRouting.h"

namespace quendral {

// The lock's kind alone picks the route. Its id is passed on only for awaited draft saves, so the
// other routes act on whatever their store or the view state holds as running, not on this
// particular lock.
void ContentView::cancelOperation(const AppOperationLock& lock)
{
    // There is no default label, so a compiler that checks enum switches can point out a route
    // added without a case here.
    switch (operationCancellationRoute(lock.kind)) {
    case OperationCancellationRoute::stopRun: store_.runs()->requestStopRun(); break;
    case OperationCancellationRoute::requestDraftPublishCancellation: requestDraftPublishCancellation(); break;
    case OperationCancellationRoute::cancelEbayAccountDataSync:
        store_.ebayAccount()->cancelEbayAccountDataSync();
        break;
    case OperationCancellationRoute::cancelEbaySellerListingsSync:
        store_.sellerListings()->cancelEbaySellerListingsSync();
        break;
    case OperationCancellationRoute::cancelAwaitedDraftSaves: store_.cancelAwaitedDraftSaves(lock.id); break;
    case OperationCancellationRoute::none: break;
    }
}

// Takes the id as text and finds its lock among the current ones, then hands over to the overload
// above. Text that does not parse, or an id that no current lock carries, ends without any effect.
void ContentView::cancelOperation(const QString& operationID)
{
    const std::optional<Uuid> id = Uuid::parse(operationID.toStdString());
    if (!id) return;
    const std::vector<AppOperationLock>& locks = store_.operationLocks();
    const auto lock = std::find_if(locks.begin(), locks.end(), [&](const AppOperationLock& l) { return l.id == *id; });
    // A copy: the routing may change the list under it.
    if (lock != locks.end()) cancelOperation(AppOperationLock(*lock));
}

// Works in two steps: the coordinator decides from a small state built here, then its answer is
// written back to the view state.
void ContentView::requestDraftPublishCancellation()
{
    const DraftOperationsViewState& operations = viewState_.operationsState();
    // These three fields are the ones the update below writes back, so a field added to this state
    // needs a line in both places.
    const DraftPublishOverlayState state{.overlayContext = operations.draftPublishOverlayContext,
                                         .activeOperationID = operations.activeDraftPublishOperationID,
                                         .isCancellationRequested = operations.draftPublishCancellationRequested};
    const std::optional<DraftPublishOverlayCancellationResult> result =
        DraftPublishOverlayCoordinator::requestCancellation(state, draftPublishOverlayDependencies());
    // Without a result nothing is touched: the state stays as it was and the task is not
    // cancelled.
    if (!result) return;
    viewState_.updateOperationsState([&](DraftOperationsViewState& s) {
        s.draftPublishOverlayContext = result->state.overlayContext;
        s.activeDraftPublishOperationID = result->state.activeOperationID;
        s.draftPublishCancellationRequested = result->state.isCancellationRequested;
        // The handle stays: the publish ends through its own flow.
        if (result->shouldCancelTask && s.draftPublishTask) s.draftPublishTask->cancel();
        // Each status message is replaced only when the result carries one; otherwise the text
        // already shown stays.
        if (result->savedDraftBulkStatusMessage)
            s.savedDraftBulkPublishStatusMessage = result->savedDraftBulkStatusMessage;
        if (result->postRunDraftBulkProgressMessage) {
            s.postRunDraftBulkPublishProgressMessage = result->postRunDraftBulkProgressMessage;
        }
    });
}

DraftPublishOverlayCoordinator::Dependencies ContentView::draftPublishOverlayDependencies()
{
    return draftPublishing_.draftPublishOverlayDependencies();
}

} // namespace quendral
