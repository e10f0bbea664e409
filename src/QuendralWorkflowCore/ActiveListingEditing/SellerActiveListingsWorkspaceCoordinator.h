#pragma once
// The seller listings screen's decisions beyond one listing's editor: which
// environment it shows, which row stays selected, whether the open edit sheet
// survives a change of the cached listings, the eBay item page of a listing,
// clearing the cached listings, and the edit sheet's photo gallery.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"

namespace quendral {

namespace SellerActiveListingsWorkspaceCoordinator {

struct EnvironmentRequest {
    EbayEnvironment currentEnvironment = EbayEnvironment::production;
    /// The environments the seller may pick, in display order.
    std::vector<EbayEnvironment> availableOptions;
    EbayEnvironment effectiveEnvironment = EbayEnvironment::production;
};

/// While the listings workspace is shown it keeps its own choice; otherwise it
/// follows the application's environment.
EbayEnvironment resolvedNavigationEnvironment(const EnvironmentRequest& request, bool isShowingActiveListingsWorkspace);
EbayEnvironment resolvedEnvironmentSelection(const EnvironmentRequest& request, bool prefersEffectiveEnvironment);

/// The selection stays while its row is shown (exact id), else the first row.
std::optional<std::string> resolvedSelectedListingID(const std::optional<std::string>& currentSelectedListingID,
                                                     const std::vector<EbaySellerActiveListing>& listings);

/// Pass every cached listing of the environment, not the rows the filters
/// leave: a search or filter that hides the listing being edited must not
/// close its sheet and throw the seller's unpublished edits away. The sheet
/// closes (and its session is discarded) only when the listing has left the
/// cache.
SellerActiveListingSheetPresentationReconciliation reconcileEditSheetPresentation(
    const std::optional<SellerActiveListingEditSheetContext>& currentSheetContext,
    const std::vector<EbaySellerActiveListing>& cachedListings);

/// The environment's item page base (a setting ending in "/itm/") and the
/// trimmed id; nothing for a blank id.
std::optional<Url> resolvedViewItemURL(const std::string& listingID, EbayEnvironment environment);

} // namespace SellerActiveListingsWorkspaceCoordinator

namespace SellerActiveListingsCommandCoordinator {

struct ClearCacheDependencies {
    /// Throws when the store refuses (a sync or a detail refresh is running) or fails.
    std::function<void(EbayEnvironment)> clearCachedListings;
};

/// Never throws: a refusal or failure is in `errorMessage`, and then nothing
/// else changes.
SellerActiveListingsClearCacheResult clearCache(EbayEnvironment environment,
                                                const ClearCacheDependencies& dependencies);

} // namespace SellerActiveListingsCommandCoordinator

namespace SellerActiveListingPhotoGalleryCoordinator {

/// The selected photo, else the first; nothing without photos.
std::optional<SavedDraftImage> selectedPreviewImage(const std::optional<Uuid>& selectedImageID,
                                                    const std::vector<SavedDraftImage>& images);

/// "eBay Listing Photos" with "Photo 1 of 3" captions, the first marked
/// primary, opening at the given photo (else the first); nothing without photos.
std::optional<PhotoViewerContext> makePhotoViewerContext(
    const std::vector<SavedDraftImage>& images, const Uuid& initialImageID,
    const std::function<std::filesystem::path(const SavedDraftImage&)>& imageFilePath);

} // namespace SellerActiveListingPhotoGalleryCoordinator

} // namespace quendral
