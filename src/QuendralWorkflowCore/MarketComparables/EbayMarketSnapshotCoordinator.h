#pragma once
// The Buy-It-Now market snapshot of one identified item: finds the item's
// catalog product (EPID) from its identifier or catalog search term, searches
// eBay for comparable fixed-price listings (by EPID first, by keywords when
// that leaves fewer than 5 usable prices), merges and prices them, and returns
// the suggested prices, the free-shipping rate, the dominant condition, the
// listing that matches the item, the catalog's field values and the category
// evidence. All network work happens in the Dependencies.
//
//   const auto snapshot = EbayMarketSnapshotCoordinator::fetchUSBuyItNowMarketSnapshot(
//       {.searchTerm = "lego millennium falcon 75192", .targetIdentifier = "673419267557",
//        .targetIdentifierType = "UPC", .modelConfidenceHint = "high",
//        .credentials = profileCredentials, .browseSearchConfiguration = run.browseSearchConfiguration},
//       EbayMarketSnapshotCoordinator::makeDependencies(run.marketplaceID,
//           EbayBrowseTransportCoordinator::Dependencies::live(runCancellation), tokenResolution));

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayTokenResolutionCoordinator.h"
#include "QuendralWorkflowCore/MarketComparables/EbayBrowseTransportCoordinator.h"

namespace quendral::EbayMarketSnapshotCoordinator {

/// A keyword search follows the EPID search when fewer usable prices remain.
inline constexpr std::size_t minimumEPIDPricedListings = 5;

struct Dependencies {
    /// An application token for the Browse searches; its failure ends the snapshot.
    std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> resolveApplicationAccessToken{};
    /// A user token for the Catalog lookups; without one (any failure but a
    /// cancellation) the EPID is looked for through Browse instead.
    std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> resolveUserAccessToken{};
    /// Given the user token. Nothing when no product was found.
    std::function<std::optional<EbayCatalogFieldResolution>(const std::string& query, EbayEnvironment,
                                                            const std::string& accessToken)>
        resolveFirstCatalogEPID{};
    /// Given the application token. Nothing when the search failed.
    std::function<std::optional<EbayBrowseTransportCoordinator::BrowseEPIDResolution>(
        const std::string& query, EbayEnvironment, const std::string& accessToken)>
        resolveFirstBrowseEPID{};
    /// Given the application token; its failure ends the snapshot.
    std::function<EbayBrowseSearchResponse(const EbayBrowseTransportCoordinator::BrowseSearchRequest&, EbayEnvironment,
                                           const std::string& accessToken)>
        fetchBrowseSearchResponse{};
};

/// The Browse and Catalog lookups of `transport` on `marketplaceID`, and the
/// token resolution of `tokens` (application token by client credentials,
/// user token stored or refreshed).
Dependencies makeDependencies(const std::string& marketplaceID, EbayBrowseTransportCoordinator::Dependencies transport,
                              EbayTokenResolutionCoordinator::Dependencies tokens);

struct Request {
    /// Keyword query for comparable listings.
    std::string searchTerm{};
    /// Query for the eBay Catalog product search.
    std::string catalogSearchTerm{};
    /// Used only to match a listing to the item.
    std::string targetTitleSuggestion{};
    std::string targetItemName{};
    /// The product code read from the photos and its type as the model gave it.
    std::string targetIdentifier{};
    std::string targetIdentifierType{};
    /// The identification's confidence text; used only to match a listing.
    std::string modelConfidenceHint{};
    EbayEnvironment environment = EbayEnvironment::production;
    /// Client ID, secret, tokens and scopes handed to the token closures.
    EbayOAuthEnvironmentCredentials credentials{};
    /// Not used here: the Dependencies carry the marketplace.
    std::string marketplaceID = "EBAY_US";
    /// Added to every search; a condition filter also limits the comparables.
    EbayBrowseSearchConfiguration browseSearchConfiguration = EbayBrowseSearchConfiguration::standard();
};

/// Throws requestFailed(-1) when search term, catalog term and identifier are
/// all blank (before any call); the application token's failure and a failed
/// search as they came; CancellationError when stopped. Finding no priced
/// listing is not a failure: the prices are then "0.00".
EbayBrowseMarketSnapshot fetchUSBuyItNowMarketSnapshot(const Request& request, const Dependencies& dependencies);

/// Prices sorted ascending, without those outside 1.5 interquartile ranges
/// (bounds inclusive); unchanged for fewer than 6 prices, no spread, or when
/// 3 or fewer would remain.
std::vector<double> robustPricingSample(const std::vector<double>& sortedPrices);

} // namespace quendral::EbayMarketSnapshotCoordinator
