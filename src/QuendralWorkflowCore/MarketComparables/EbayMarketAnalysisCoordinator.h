#pragma once
// Turns the listings of eBay Browse searches into priced comparables and
// market evidence: one key per listing, the merged unique listings with the
// search that found each first, a listing's total with its cheapest usable
// shipping, the requested-condition filter, the dominant currency, the
// outlier filter, the dominant condition, percentiles, the comps shown to the
// seller and the categories the comparables sit in. Pure; safe from any thread.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralWorkflowCore/MarketComparables/EbayBrowseTransportModels.h"

namespace quendral::EbayMarketAnalysisCoordinator {

/// The label of a listing without a condition, and of an empty list.
inline constexpr std::string_view unknownConditionLabel = "Unknown";

/// Case and diacritics folded, lower case, runs of letters and digits joined
/// by one space: "Café Blend, 2-Pack" gives "cafe blend 2 pack".
std::string normalizedComparableString(std::string_view text);

/// "id:" and the trimmed item id; else "composite:" with the title words, the
/// price text and the condition words joined by "|"; a listing with none of
/// these gets a fresh random key, so it never merges with another.
std::string listingDedupKey(const EbayBrowseItemSummary& summary);

/// The cheapest shipping that the options state in the listing's currency
/// (or free shipping) added to the price; calculated shipping only noted.
EbayShippingPricingDetails shippingPricingDetails(
    double itemPrice, std::string_view currencyCode,
    const std::vector<EbayBrowseItemSummary::EbayBrowseShippingOption>& options);

/// The listings with a usable positive price, priced in `mode`: by known total
/// (price and stated shipping), or by the bare price for listings whose
/// shipping is calculated at checkout. `sourceByListingKey` gives each its search.
std::vector<EbayComparableListing> comparableListings(
    const std::vector<EbayBrowseItemSummary>& summaries, PricingListingMode mode,
    const std::map<std::string, EbayListingSource>& sourceByListingKey = {});

/// Comparables of the summaries (no sources), then dominant currency, then outliers removed.
std::vector<EbayComparableListing> pricingListings(const std::vector<EbayBrowseItemSummary>& summaries,
                                                   PricingListingMode mode);
/// Dominant currency, then outliers removed.
std::vector<EbayComparableListing> normalizedPricingListings(const std::vector<EbayComparableListing>& listings);

/// The listings in the most frequent currency (ties: the code that sorts first).
std::vector<EbayComparableListing> listingsUsingDominantCurrency(const std::vector<EbayComparableListing>& listings);

/// Keeps listings inside the interquartile fences, bounded below by 30% and
/// above by 350% of the median; when none is left, those inside the median bounds alone.
std::vector<EbayComparableListing> filteredComparableListingsRemovingOutliers(
    const std::vector<EbayComparableListing>& listings);

/// The condition ids of the last "conditionIds:{…|…}" filter (key compared
/// ignoring case); empty when there is none.
std::set<std::string> requestedConditionIDs(const std::vector<std::string>& additionalFilters);

/// The summaries whose condition id the last condition filter names; all of
/// them without such a filter. A request for ungraded cards alone (4000) also
/// drops titles that read as graded, one for graded cards alone (2750) titles
/// that say "ungraded" or "raw".
std::vector<EbayBrowseItemSummary> listingsEligibleForRequestedConditions(
    const std::vector<EbayBrowseItemSummary>& summaries, const std::vector<std::string>& additionalFilters);

/// One comp per distinct trimmed item id, in order; listings without one are left out.
std::vector<EbayPricingCompSnapshot> pricingCompSnapshots(const std::vector<EbayComparableListing>& listings);

/// The first summary of each dedup key, over the results in order.
std::vector<EbayBrowseItemSummary> deduplicatedItemSummaries(const std::vector<EbayListingSearchResult>& results);

/// Each dedup key's source: that of the first result that holds it.
std::map<std::string, EbayListingSource> primarySourceByListingKey(const std::vector<EbayListingSearchResult>& results);

/// Per leaf category: EPID listings (2.0 each) and keyword listings (1.0
/// each), strongest first; a listing counts once per search.
std::vector<EbayCategoryEvidence> categoryEvidence(const std::vector<EbayListingSearchResult>& results);

/// The most frequent condition label (ties: the label that sorts first); "Unknown" when empty.
std::string dominantConditionLabel(const std::vector<EbayComparableListing>& listings);

/// Linear interpolation between neighbours of an ascending list; the
/// percentile is clamped to 0…1. 0 for an empty list.
double percentileValue(const std::vector<double>& sortedValues, double percentile);

/// The whole percentage rounded half away from zero, and "%"; "-" when the denominator is below 1.
std::string percentText(int numerator, int denominator);

/// Two decimals with a point ("%.2f"); "0.00" when the value is not finite.
std::string formatNumericPrice(double value);

} // namespace quendral::EbayMarketAnalysisCoordinator
