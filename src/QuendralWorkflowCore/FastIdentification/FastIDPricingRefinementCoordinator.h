#pragma once
// Decides whether a Fast ID row's first eBay pricing lookup is worth repeating
// narrower (a condition filter, the market's dominant category, a recognised
// product variant word), builds that narrower search, and holds the rules for
// adopting its answer and for when a market price range is credible. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral::FastIDPricingRefinementCoordinator {

/// The fewest analysed comparables that make a market price range credible.
inline constexpr int minimumCredibleCompCount = 5;

struct Request {
    std::string searchTerm{};
    std::string catalogSearchTerm{};
    std::string pricingCondition{}; ///< as the model wrote it
    std::string productVariant{};   ///< as the model wrote it
    EbayBrowseSearchConfiguration browseSearchConfiguration{};
    std::optional<EbayBrowseMarketSnapshot> marketSnapshot{};
};

struct Response {
    std::string searchTerm{};
    std::string catalogSearchTerm{};
    EbayBrowseSearchConfiguration browseSearchConfiguration{};
    std::string categoryID{};             ///< empty when no category was added
    std::string appliedConditionFilter{}; ///< empty when no filter was added
    std::string appliedVariant{};         ///< "sealed", "complete", "incomplete", "parts" or empty
    bool shouldRefine = false;            ///< a second lookup would differ from the first
    bool requiresCompatiblePricing = false;

    friend bool operator==(const Response&, const Response&) = default;
};

/// The condition filter is the exact filter of the pricing condition plan
/// (without category conditions) for the pricing condition and variant.
Response resolve(const Request& request);

/// Whether the narrower lookup's answer replaces the first one.
bool shouldAdoptRefinedPricing(std::optional<int> initialAnalyzedCount, std::optional<int> refinedAnalyzedCount,
                               bool refinedSnapshotAvailable, bool requiresCompatiblePricing);

/// At least `minimumCredibleCompCount` analysed listings.
bool hasCredibleMarketRange(std::optional<int> analyzedListingCount);

/// The first of the (strongest-first) evidence when it scores at least 2.0 and
/// at least 1.5 times the second; trimmed; else empty.
std::string dominantCategoryID(const std::vector<EbayCategoryEvidence>& evidence);
/// The term trimmed, with the variant appended unless it is already one of the term's words.
std::string searchTermAppendingVariant(std::string_view term, std::string_view variant);

} // namespace quendral::FastIDPricingRefinementCoordinator
