/*
 * Decides from the request alone whether a cached shipping catalog can still be used, testing
 * presence, marketplace, content and sync day in that order and taking the present moment from the
 * request.
 */
#include "QuendralWorkflowCore/EbayAccountSync/EbayShippingServiceCatalogStorageCoordinator.h"

#include "QuendralFoundation/Text.h"

namespace quendral::EbayShippingServiceCatalogStorageCoordinator {

RefreshDecision refreshDecision(const RefreshRequest& request)
{
    if (!request.catalog) return {true, "missing cached shipping catalog"};
    const auto& catalog = *request.catalog;
    const std::string expected = text::trimmed(request.expectedMarketplaceID);
    const std::string cached = text::trimmed(catalog.marketplaceID);
    if (!expected.empty() && !text::equalsCaseInsensitive(expected, cached)) {
        return {true, "cached marketplace " + cached + " does not match " + expected};
    }
    if (catalog.domesticFlatRateSellableServices().empty()) {
        return {true, "cached shipping catalog missing domestic flat-rate services"};
    }
    // Calendar days count, not elapsed hours: a catalog synced at 23:50 and asked about at 00:10
    // is due again after twenty minutes.
    if (date::isSameDay(catalog.syncedAt, request.asOf, request.timeZoneID)) return {false, "already updated today"};
    return {true, "last updated " +
                      (request.formatDate ? request.formatDate(catalog.syncedAt) : date::iso8601(catalog.syncedAt))};
}

} // namespace quendral::EbayShippingServiceCatalogStorageCoordinator
