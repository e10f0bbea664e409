/*
 * Ends an edit session by handing it to the lifecycle coordinator and then clearing the editor's
 * values from the shared view state, while load requests are merely collected in a list.
 */
#include "QuendralMornex/SellerListings/SellerActiveListingEditorPlaceholder.h"

#include <utility>

#include "QuendralMornex/MainViewState/MainViewState.h"

namespace quendral {

SellerActiveListingEditorPlaceholder::SellerActiveListingEditorPlaceholder(
    MainViewState& viewState, SellerActiveListingEditSessionLifecycleCoordinator::Dependencies lifecycle)
    : viewState_(viewState), lifecycle_(std::move(lifecycle))
{
}

void SellerActiveListingEditorPlaceholder::discardSellerActiveListingEditSession()
{
    // A copy: the discard changes the state the session lives in.
    const std::optional<SellerActiveListingEditSession> session =
        viewState_.operationsState().sellerActiveListingEditSession;
    // Runs before the reset below, while the view state still holds the session; the coordinator
    // is called even when there is none.
    SellerActiveListingEditSessionLifecycleCoordinator::discardSession(session, lifecycle_);
    // All the editor's values are cleared in one update, so none is left over for the next
    // listing.
    viewState_.updateOperationsState([](DraftOperationsViewState& state) {
        state.sellerActiveListingEditSession.reset();
        state.sellerActiveListingEditLLMProvider.reset();
        state.sellerActiveListingEditFailureMessage.reset();
        state.sellerActiveListingFillResultAlertContext.reset();
        state.customItemSpecificEditorContext.reset();
        state.sellerActiveListingFillPhotoSelectionErrorMessage.reset();
        state.sellerActiveListingRecentlyFilledFieldKeys.clear();
        state.sellerActiveListingFillSelectedImageIDs.clear();
        state.isShowingSellerActiveListingFillPhotoSelection = false;
    });
}

std::optional<ViewTaskHandle> SellerActiveListingEditorPlaceholder::loadSellerActiveListingEditSession(
    const SellerActiveListingEditorCoordinator::LoadRequest& request)
{
    // Requests pile up in call order, repeats included, and the empty handle tells the caller that
    // no load is running.
    requestedLoads_.push_back(request);
    return std::nullopt;
}

} // namespace quendral
