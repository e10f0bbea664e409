#pragma once
// The Trading calls that read the seller's own live listings: one page of the
// active list (GetMyeBaySelling) for a full refresh, the listings changed in a
// time window (GetSellerEvents) for a delta refresh, and everything eBay holds
// for one listing (GetItem) for the live-listing editor. Each call is sent
// once through the Trading runtime; the operations write no log lines of
// their own and hand the request logger on unchanged.
//
//   const auto page = EbaySellerListingTransportCoordinator::fetchActiveSellerListingsPage(
//       {.environment = environment, .accessToken = token, .marketplaceID = "EBAY_US",
//        .pageNumber = 1, .entriesPerPage = 200, .observedAt = now, .requestLogger = logger},
//       {.performRequest = runner, .addresses = addresses});

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingActiveListingDetailSeed.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingRuntimeCoordinator.h"

namespace quendral {

struct EbayTradingSellerListingSeed;

namespace EbaySellerListingTransportCoordinator {

/// The largest page GetMyeBaySelling is asked for.
inline constexpr int maximumEntriesPerPage = 200;

/// One page of the seller's active listings.
struct ActiveSellerListingsPage {
    /// In the order of the answer.
    std::vector<EbaySellerActiveListing> items;
    /// As eBay stated it; absent when the answer had none.
    std::optional<std::int64_t> totalPages;
    bool hasMoreItems = false;

    friend bool operator==(const ActiveSellerListingsPage&, const ActiveSellerListingsPage&) = default;
};

struct ActiveSellerListingsPageRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    /// The seller's user token; sent only in the X-EBAY-API-IAF-TOKEN header, never trimmed.
    std::string accessToken;
    /// Chooses the X-EBAY-API-SITEID header only.
    std::string marketplaceID;
    /// Sent as 1 when below 1.
    int pageNumber = 1;
    /// Sent limited to 1 ... 200.
    int entriesPerPage = maximumEntriesPerPage;
    /// Every listing of the page carries it as lastSeenAt.
    Date observedAt{};
    EbayRequestLogger requestLogger;
};

struct SellerEventListingsRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    std::string accessToken;
    std::string marketplaceID;
    /// The modification window, sent as given (neither ordered nor widened).
    Date modifiedFrom{};
    Date modifiedTo{};
    Date observedAt{};
    EbayRequestLogger requestLogger;
};

struct ActiveSellerListingDetailRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    std::string accessToken;
    std::string marketplaceID;
    /// The eBay item id; trimmed before use.
    std::string listingID;
    EbayRequestLogger requestLogger;
};

/// GetMyeBaySelling for one page of the active list. A failed acknowledgement
/// throws requestFailed(-1, "GetMyeBaySelling failed: " and eBay's messages);
/// the runner's and the reader's failures pass through unchanged.
ActiveSellerListingsPage fetchActiveSellerListingsPage(const ActiveSellerListingsPageRequest& request,
                                                       const EbayTradingRuntimeCoordinator::Dependencies& dependencies);

/// GetSellerEvents for the window; the listings in the order of the answer,
/// without its paging values. Failures as for the page fetch, named GetSellerEvents.
std::vector<EbaySellerActiveListing> fetchSellerEventListings(
    const SellerEventListingsRequest& request, const EbayTradingRuntimeCoordinator::Dependencies& dependencies);

/// GetItem with every detail and the item specifics. Throws requestFailed(-1,
/// "Missing eBay listing ID for GetItem.") for a blank id before anything is
/// sent, "GetItem failed: ..." for a failed acknowledgement and "GetItem
/// returned no item detail for listing <id>." when the answer holds no item.
EbayTradingActiveListingDetailSeed fetchActiveSellerListingDetail(
    const ActiveSellerListingDetailRequest& request, const EbayTradingRuntimeCoordinator::Dependencies& dependencies);

/// One row of a listings answer as the listings snapshot keeps it: eBay's
/// texts untrimmed, the resolved available quantity, `observedAt` as lastSeenAt.
/// A quantity too large for the row's integers is left absent.
EbaySellerActiveListing activeListing(const EbayTradingSellerListingSeed& seed, Date observedAt);

} // namespace EbaySellerListingTransportCoordinator
} // namespace quendral
