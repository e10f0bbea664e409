#pragma once
// The live listing edit session is transient: whenever the sheet goes away,
// the session goes with its downloaded photos, its tasks and its edit
// buffers. And the sheet's header: title, item id, readiness label, pending
// changes and whether the publish button is enabled.

#include <functional>
#include <optional>
#include <string>

#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"

namespace quendral {

namespace SellerActiveListingEditSessionLifecycleCoordinator {

struct Dependencies {
    /// Cancels the detail load, the publish and the fill, and forgets their handles.
    std::function<void()> cancelAndClearActiveTasks;
    /// Drops everything the screen keeps under the session's draft id.
    std::function<void(const Uuid& draftID)> removeTransientDraftState;
    /// Deletes the downloaded photo folder; a failure is not reported.
    std::function<void(const Url& folder)> discardAssets;
};

/// Closing the sheet closes the photo viewer and the custom specific editor too.
SellerActiveListingEditSheetCloseResult closeSheet();

/// While the photo viewer or the custom specific editor is open, a dismissal
/// is theirs and the session stays.
bool shouldDiscardOnDismiss(bool hasPhotoViewerContext, bool hasCustomEditorContext);

/// Always cancels the tasks; with a session also drops its buffers and photos.
SellerActiveListingEditSessionDiscardResult discardSession(const std::optional<SellerActiveListingEditSession>& session,
                                                           const Dependencies& dependencies);

} // namespace SellerActiveListingEditSessionLifecycleCoordinator

namespace SellerActiveListingEditHeaderCoordinator {

struct Request {
    std::optional<EbaySellerActiveListing> listing;
    std::optional<SellerActiveListingEditSession> session;
    /// The working snapshot; absent while there is none.
    std::optional<ListingEditorSnapshot> liveSnapshot;
    /// The working legacy shipping or return values differ from the loaded ones.
    bool hasPendingStructuredChanges = false;
    std::optional<SavedDraftListingReadiness> readiness;
    std::optional<std::string> latestUpdateLogPath;
    bool isPublishing = false;
    bool isFilling = false;
};

SellerActiveListingEditHeaderState resolve(const Request& request);

} // namespace SellerActiveListingEditHeaderCoordinator

} // namespace quendral
