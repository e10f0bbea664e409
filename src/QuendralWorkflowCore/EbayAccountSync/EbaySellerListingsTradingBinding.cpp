#include "QuendralWorkflowCore/EbayAccountSync/EbaySellerListingsTradingBinding.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace quendral::EbaySyncCoordinator {

ActiveSellerListingsPage activeSellerListingsPage(EbaySellerListingTransportCoordinator::ActiveSellerListingsPage page)
{
    ActiveSellerListingsPage synced;
    synced.items = std::move(page.items);
    if (page.totalPages) {
        synced.totalPages = static_cast<int>(std::clamp<std::int64_t>(*page.totalPages, std::numeric_limits<int>::min(),
                                                                      std::numeric_limits<int>::max()));
    }
    synced.hasMoreItems = page.hasMoreItems;
    return synced;
}

void bindSellerListingRequests(Dependencies& dependencies, const std::string& marketplaceID,
                               const EbayTradingRuntimeCoordinator::Dependencies& trading)
{
    namespace Transport = EbaySellerListingTransportCoordinator;
    dependencies.fetchActiveSellerListingsPage =
        [marketplaceID, trading](EbayEnvironment environment, const std::string& accessToken, int pageNumber,
                                 Date observedAt, const EbayRequestLogger& logger) {
            return activeSellerListingsPage(
                Transport::fetchActiveSellerListingsPage({.environment = environment,
                                                          .accessToken = accessToken,
                                                          .marketplaceID = marketplaceID,
                                                          .pageNumber = pageNumber,
                                                          .entriesPerPage = Transport::maximumEntriesPerPage,
                                                          .observedAt = observedAt,
                                                          .requestLogger = logger},
                                                         trading));
        };
    dependencies.fetchSellerEventListings =
        [marketplaceID, trading](EbayEnvironment environment, const std::string& accessToken, Date windowStart,
                                 Date windowEnd, Date observedAt, const EbayRequestLogger& logger) {
            return Transport::fetchSellerEventListings({.environment = environment,
                                                        .accessToken = accessToken,
                                                        .marketplaceID = marketplaceID,
                                                        .modifiedFrom = windowStart,
                                                        .modifiedTo = windowEnd,
                                                        .observedAt = observedAt,
                                                        .requestLogger = logger},
                                                       trading);
        };
}

} // namespace quendral::EbaySyncCoordinator
