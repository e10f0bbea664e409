/*
 * Decides from the values passed in what the active listings screen selects, opens and shows: the
 * environment, the selected row, whether the edit sheet survives a changed list, the item's web
 * address and the photos of the viewer. The environment and row choices keep a current value while
 * it is still offered and otherwise fall back to another. Clearing the cache works through its
 * dependency and reports a failure in its result instead of throwing.
 */
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingsWorkspaceCoordinator.h"

#include "QuendralFoundation/ErrorDescription.h"

#include <algorithm>
#include <exception>

#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

bool isOffered(const std::vector<EbayEnvironment>& options, EbayEnvironment environment)
{
    return std::find(options.begin(), options.end(), environment) != options.end();
}

EbayEnvironment firstOfferedOrProduction(const std::vector<EbayEnvironment>& options)
{
    // With no options at all, production is the answer although nothing offers it, so callers
    // still get an environment.
    return options.empty() ? EbayEnvironment::production : options.front();
}

} // namespace

namespace SellerActiveListingsWorkspaceCoordinator {

EbayEnvironment resolvedNavigationEnvironment(const EnvironmentRequest& request, bool isShowingActiveListingsWorkspace)
{
    // The current environment counts only while the workspace is on screen. With options A and B,
    // current A and effective B, the result is A when it is showing and B when it is not.
    if (isShowingActiveListingsWorkspace && isOffered(request.availableOptions, request.currentEnvironment))
        return request.currentEnvironment;
    if (isOffered(request.availableOptions, request.effectiveEnvironment)) return request.effectiveEnvironment;
    return firstOfferedOrProduction(request.availableOptions);
}

EbayEnvironment resolvedEnvironmentSelection(const EnvironmentRequest& request, bool prefersEffectiveEnvironment)
{
    // Unlike navigation, the current environment wins here whether or not the workspace is
    // showing, unless the caller prefers the effective one. If both are B and the options hold
    // only A, the result is A.
    if (prefersEffectiveEnvironment && isOffered(request.availableOptions, request.effectiveEnvironment))
        return request.effectiveEnvironment;
    if (isOffered(request.availableOptions, request.currentEnvironment)) return request.currentEnvironment;
    if (isOffered(request.availableOptions, request.effectiveEnvironment)) return request.effectiveEnvironment;
    return firstOfferedOrProduction(request.availableOptions);
}

std::optional<std::string> resolvedSelectedListingID(const std::optional<std::string>& currentSelectedListingID,
                                                     const std::vector<EbaySellerActiveListing>& listings)
{
    // The id must match exactly, case included. A selection whose row is gone moves to the first
    // row, or to none when the list is empty.
    if (currentSelectedListingID &&
        std::any_of(listings.begin(), listings.end(), [&](const EbaySellerActiveListing& listing) {
            return listing.listingID == *currentSelectedListingID;
        }))
        return currentSelectedListingID;
    if (listings.empty()) return std::nullopt;
    return listings.front().listingID;
}

SellerActiveListingSheetPresentationReconciliation reconcileEditSheetPresentation(
    const std::optional<SellerActiveListingEditSheetContext>& currentSheetContext,
    const std::vector<EbaySellerActiveListing>& cachedListings)
{
    if (!currentSheetContext) return {};
    const bool stillCached = std::any_of(
        cachedListings.begin(), cachedListings.end(),
        [&](const EbaySellerActiveListing& listing) { return listing.listingID == currentSheetContext->id; });
    if (stillCached) return {.nextSheetContext = currentSheetContext, .shouldDiscardSession = false};
    return {.nextSheetContext = std::nullopt, .shouldDiscardSession = true};
}

std::optional<Url> resolvedViewItemURL(const std::string& listingID, EbayEnvironment environment)
{
    const std::string trimmed = text::trimmed(listingID);
    if (trimmed.empty()) return std::nullopt;
    // The id is one escaped path segment, so that no id can reach another page.
    const auto segment = identifierPathSegment(trimmed);
    // An id that cannot be made into a segment gives no address, rather than the bare base of the
    // item page.
    if (!segment) return std::nullopt;
    return Url::parse(itemPageBaseURL(environment) + *segment);
}

} // namespace SellerActiveListingsWorkspaceCoordinator

namespace SellerActiveListingsCommandCoordinator {

SellerActiveListingsClearCacheResult clearCache(EbayEnvironment environment, const ClearCacheDependencies& dependencies)
{
    try {
        dependencies.clearCachedListings(environment);
    } catch (...) {
        // The rows may still be cached after a failure, so the open session is kept and the
        // message says why.
        return {.shouldDiscardSession = false,
                .errorMessage = "Failed to clear cached eBay active listings: " +
                                errorReason(std::current_exception())};
    }
    return {.shouldDiscardSession = true};
}

} // namespace SellerActiveListingsCommandCoordinator

namespace SellerActiveListingPhotoGalleryCoordinator {

std::optional<SavedDraftImage> selectedPreviewImage(const std::optional<Uuid>& selectedImageID,
                                                    const std::vector<SavedDraftImage>& images)
{
    // An id that matches no image falls through to the first one.
    if (selectedImageID)
        for (const auto& image : images)
            if (image.id == *selectedImageID) return image;
    if (images.empty()) return std::nullopt;
    return images.front();
}

std::optional<PhotoViewerContext> makePhotoViewerContext(
    const std::vector<SavedDraftImage>& images, const Uuid& initialImageID,
    const std::function<std::filesystem::path(const SavedDraftImage&)>& imageFilePath)
{
    if (images.empty()) return std::nullopt;
    std::vector<PhotoViewerItem> items;
    // The -1 marks the start photo as not found yet. If no photo has the id, the max at the end
    // turns it into 0, the first photo.
    int initialIndex = -1;
    const std::string count = std::to_string(images.size());
    for (std::size_t position = 0; position < images.size(); ++position) {
        const SavedDraftImage& image = images[position];
        // Positions count from 0 and captions from 1: of three photos, the second has index 1 and
        // "Photo 2 of 3". Order alone makes the first one primary.
        items.push_back({.id = image.id,
                         .imageFilePath = imageFilePath(image),
                         .rotationDegrees = static_cast<double>(image.rotationDegrees),
                         .isPrimary = position == 0,
                         .caption = "Photo " + std::to_string(position + 1) + " of " + count});
        // Testing for a negative index keeps the first match should an id occur twice.
        if (initialIndex < 0 && image.id == initialImageID) initialIndex = static_cast<int>(position);
    }
    return PhotoViewerContext("eBay Listing Photos", std::move(items), std::max(initialIndex, 0));
}

} // namespace SellerActiveListingPhotoGalleryCoordinator

} // namespace quendral
