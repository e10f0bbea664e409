#pragma once
// Opening a live listing in the editor: what opening resets and whether a load
// starts, the load itself (a detail that arrives for a sheet no longer asked
// for is dropped and its downloaded photos deleted), and what the sheet shows
// while it has no session.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"

namespace quendral {

namespace SellerActiveListingEditorCoordinator {

struct Dependencies {
    /// The listing's full editable detail from eBay, its photos downloaded into
    /// a folder of their own. Throws CancellationError when the load is cancelled.
    std::function<EbaySellerActiveListingDetail(const std::string& listingID, EbayEnvironment environment)> fetchDetail;
    /// The cached row of the listing, looked up ignoring case.
    std::function<std::optional<EbaySellerActiveListing>(const std::string& listingID)> summaryListing;
    /// Deletes a downloaded photo folder; never fails visibly.
    std::function<void(const Url& folder)> discardAssets;
    /// The time a rebuilt row was last seen.
    std::function<Date()> now;
};

SellerActiveListingEditPresentationResult present(const EbaySellerActiveListing& listing, bool isAlreadyRefreshing);

/// Never throws: a cancellation or a detail for another sheet is stale, any
/// other failure is "Failed to load the live listing editor: " and the reason.
SellerActiveListingEditLoadResult loadSession(const LoadRequest& request, const Dependencies& dependencies);

} // namespace SellerActiveListingEditorCoordinator

namespace SellerActiveListingEditPresentationWorkflowCoordinator {

/// Opening always cancels the editor's tasks and discards the current
/// session, also for the listing already open; a load starts unless the
/// store is already loading this listing.
SellerActiveListingEditPresentationWorkflowResult present(const EbaySellerActiveListing& listing,
                                                          bool isAlreadyRefreshing, EbayEnvironment environment);

SellerActiveListingEditPresentationLoadApplication applyLoadResult(const SellerActiveListingEditLoadResult& result);

} // namespace SellerActiveListingEditPresentationWorkflowCoordinator

namespace SellerActiveListingEditSheetCoordinator {

/// The session when it is for this listing (ignoring case), else the cached
/// row while its detail loads, else unavailable.
SellerActiveListingEditSheetContentState resolveContentState(
    const std::string& listingID, const std::vector<EbaySellerActiveListing>& listings,
    const std::optional<SellerActiveListingEditSession>& session);

SellerActiveListingEditLoadingState resolveLoadingState(bool isRefreshing,
                                                        const std::optional<std::string>& failureMessage);

} // namespace SellerActiveListingEditSheetCoordinator

} // namespace quendral
