#pragma once
// The market pricing stage of a row: one lookup of comparable Buy-It-Now
// listings, its statistics copied into the row, its log lines and trace parts,
// and the settled list price, which falls back to the model's own
// shipping-included estimate when the comparables are missing or too few.
// Both the Draft Builder row and the Fast ID row price through here.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunUsageItemDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral::DraftBuilderMarketPricingCoordinator {

/// The item to price.
struct Request {
    std::string searchTerm{};
    std::string catalogSearchTerm{};
    std::string targetTitleSuggestion{};
    std::string targetItemName{};
    std::string targetIdentifier{};
    std::string targetIdentifierType{};
    std::string modelConfidenceHint{};
    /// The model's own price including shipping, as decimal text.
    std::string fallbackShippingIncludedPrice{};
    EbayBrowseSearchConfiguration browseSearchConfiguration{};
    bool stopRequested = false;
    std::vector<std::string> initialDecisionTraceParts{};
    /// Smallest pool for which the median of a sparse pool is used; read as
    /// at least 2 (see `make`).
    int minimumComparableCountForMarketPrice = 5;

    /// The request as stored: a minimum below 2 becomes 2.
    static Request make(Request fields);

    friend bool operator==(const Request&, const Request&) = default;
};

/// The eBay access of the lookup.
struct PricingConfiguration : EbayCredentials {
    EbayEnvironment activeEnvironment = EbayEnvironment::production;
    std::string marketplaceID{};
    bool hasPricingCredentials = false;
    bool shouldFetchApplicationToken = false;
    std::string tokenCallSkipReason{};
    /// False when credentials are missing or the eBay key check before the run failed.
    bool canUseEbayPricing = false;

    /// The configuration as stored: the marketplace resolved to a supported
    /// one (trimmed, upper case), else the default marketplace.
    static PricingConfiguration make(PricingConfiguration fields);

    friend bool operator==(const PricingConfiguration&, const PricingConfiguration&) = default;
};

/// What the store's price fallback is given.
struct SuggestedListPriceInputs {
    std::string marketSuggestedListPrice{};
    std::optional<int> listingCount{};
    std::optional<int> pricedListingCount{};
    std::string fallbackShippingIncludedPrice{};
    std::string marketLookupError{};
};

struct SuggestedListPrice {
    std::string price{};
    std::optional<RunPricingFallbackReason> reason{};

    friend bool operator==(const SuggestedListPrice&, const SuggestedListPrice&) = default;
};

/// The store's fallback rule: the model's trimmed estimate replaces the
/// market price after a skipped or failed lookup and below five priced
/// comparables; without an estimate the market price stands.
SuggestedListPrice resolvedSuggestedListPrice(const SuggestedListPriceInputs& inputs);

struct Dependencies {
    /// Throws when the lookup fails; an error naming a "token request failed"
    /// is reported against the token call.
    std::function<EbayBrowseMarketSnapshot(const Request&, const PricingConfiguration&)> fetchMarketSnapshot{};
    std::function<SuggestedListPrice(const SuggestedListPriceInputs&)> resolvedSuggestedListPrice =
        quendral::DraftBuilderMarketPricingCoordinator::resolvedSuggestedListPrice;
    /// The clock a finished lookup is stamped with; absent leaves it unstamped.
    std::function<Date()> now{};
};

/// The market block as the row keeps it (prices "0.00" when not found), the
/// query the lookup used, the snapshot the category stage reads and the trace.
struct Response : MarketPricing {
    std::string ebayBrowseQueryUsed{};
    std::optional<EbayBrowseMarketSnapshot> marketSnapshotForCategorySelection{};
    std::vector<std::string> ebayDecisionTraceParts{};
};

/// The log closures of one call; absent members are skipped.
using LogClosures = RunLog;

/// Stored when a failed lookup's sanitised description is blank, so the
/// failure stays visible and the fallback price applies.
inline constexpr const char* blankMarketLookupFailureText = "eBay market lookup failed.";

/// Throws only a `CancellationError`: a skipped or failed lookup is reported in
/// the response.
Response resolve(const Request& request, const PricingConfiguration& pricingConfiguration,
                 const Dependencies& dependencies, const LogClosures& log);

} // namespace quendral::DraftBuilderMarketPricingCoordinator
