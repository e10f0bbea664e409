#pragma once
// What the listings workspace needs of the Active Listing Editor when "Edit"
// opens a listing: ending the session left from before, and starting the
// load of the new one. ActiveListingEditor implements it.

#include <optional>

#include "QuendralMornex/MainViewState/ViewTaskHandle.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"

namespace quendral {

class SellerActiveListingEditorHost {
public:
    virtual ~SellerActiveListingEditorHost() = default;

    /// Ends the edit session: its tasks cancelled, its working copies and
    /// downloaded photos dropped, the editor's transient values cleared.
    virtual void discardSellerActiveListingEditSession() = 0;
    /// Starts loading the listing's edit session for the sheet just opened;
    /// the running load's handle, or none when nothing was started.
    virtual std::optional<ViewTaskHandle> loadSellerActiveListingEditSession(
        const SellerActiveListingEditorCoordinator::LoadRequest& request) = 0;
};

} // namespace quendral
