#pragma once
// The Active Listing Editor's stand-in until its own backend exists: it ends
// a session as the editor will (tasks, working copies, downloaded photos and
// the editor's transient values), and records each load it is asked for
// without loading anything, so the sheet shows its loading state.

#include <vector>

#include "QuendralMornex/SellerListings/SellerActiveListingEditorHost.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditSessionCoordinator.h"

namespace quendral {

class MainViewState;

class SellerActiveListingEditorPlaceholder : public SellerActiveListingEditorHost {
public:
    /// `viewState` outlives the object.
    SellerActiveListingEditorPlaceholder(MainViewState& viewState,
                                         SellerActiveListingEditSessionLifecycleCoordinator::Dependencies lifecycle);

    void discardSellerActiveListingEditSession() override;
    std::optional<ViewTaskHandle> loadSellerActiveListingEditSession(
        const SellerActiveListingEditorCoordinator::LoadRequest& request) override;

    /// Every load asked for, oldest first.
    const std::vector<SellerActiveListingEditorCoordinator::LoadRequest>& requestedLoads() const
    {
        return requestedLoads_;
    }

private:
    MainViewState& viewState_;
    SellerActiveListingEditSessionLifecycleCoordinator::Dependencies lifecycle_;
    std::vector<SellerActiveListingEditorCoordinator::LoadRequest> requestedLoads_;
};

} // namespace quendral
