#include "QuendralWorkflowCore/MarketComparables/EbayMarketAnalysisCoordinator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"

namespace quendral::EbayMarketAnalysisCoordinator {
namespace {

constexpr std::string_view gradedCardWords[] = {"graded", "slab", "slabbed", "psa", "bgs", "sgc",
                                                "cgc",    "csg",  "hga",     "gma", "ksa"};

std::string comparableConditionLabel(const std::optional<std::string>& condition)
{
    std::string label = condition ? text::trimmed(*condition) : std::string();
    return label.empty() ? std::string(unknownConditionLabel) : label;
}

/// The whole text as a number, finite; leading or trailing spaces make it unusable.
std::optional<double> comparableAmount(std::string_view textValue)
{
    const auto number = locale::parseCNumber(textValue);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return number;
}

std::vector<std::string> marketComparableWords(std::string_view textValue)
{
    const std::string normalized = normalizedComparableString(textValue);
    if (normalized.empty()) return {};
    return text::split(normalized, " ");
}

bool titleHasClearGradedCardSignal(const std::optional<std::string>& title)
{
    const std::string normalized = normalizedComparableString(title.value_or(""));
    for (const auto& word : text::split(normalized, " ")) {
        if (std::find(std::begin(gradedCardWords), std::end(gradedCardWords), word) != std::end(gradedCardWords)) {
            return true;
        }
    }
    return text::contains(normalized, "beckett graded") || text::contains(normalized, "beckett grading");
}

bool titleSaysUngraded(const std::optional<std::string>& title)
{
    for (const auto& word : marketComparableWords(title.value_or(""))) {
        if (word == "ungraded" || word == "raw") return true;
    }
    return false;
}

std::string_view comparableSourceText(const std::optional<EbayListingSource>& source)
{
    if (!source) return "unknown";
    return *source == EbayListingSource::keyword ? "keyword" : "epid";
}

} // namespace

std::string normalizedComparableString(std::string_view textValue)
{
    return EbayCategoryCandidateCoordinator::normalizedComparableString(text::folded(textValue));
}

std::string listingDedupKey(const EbayBrowseItemSummary& summary)
{
    if (summary.itemId) {
        if (std::string id = text::trimmed(*summary.itemId); !id.empty()) return "id:" + id;
    }
    const std::string titlePart = normalizedComparableString(summary.title.value_or(""));
    const std::string pricePart = summary.price ? text::trimmed(summary.price->value) : std::string();
    const std::string conditionPart = normalizedComparableString(summary.condition.value_or(""));
    if (titlePart.empty() && pricePart.empty() && conditionPart.empty()) return Uuid::random().uuidString();
    return "composite:" + titlePart + "|" + pricePart + "|" + conditionPart;
}

EbayShippingPricingDetails shippingPricingDetails(
    double itemPrice, std::string_view currencyCode,
    const std::vector<EbayBrowseItemSummary::EbayBrowseShippingOption>& options)
{
    EbayShippingPricingDetails details;
    bool shipsFree = false;
    std::optional<double> lowestCost;
    for (const auto& option : options) {
        const std::string type = text::uppercased(text::trimmed(option.shippingCostType.value_or("")));
        std::optional<double> cost;
        if (option.shippingCost) {
            cost = comparableAmount(option.shippingCost->value);
            if (cost && *cost < 0) cost.reset();
        }
        if (type == "CALCULATED") {
            details.hasCalculatedShipping = true;
            continue;
        }
        if (type == "FREE") {
            shipsFree = true;
            continue;
        }
        if (!cost) continue;
        const std::string costCurrency = text::uppercased(text::trimmed(option.shippingCost->currency));
        if (!costCurrency.empty() && costCurrency != currencyCode) continue;
        if (*cost == 0) {
            shipsFree = true;
        } else if (!lowestCost || *cost < *lowestCost) {
            lowestCost = cost;
        }
    }
    if (shipsFree) {
        details.knownTotalPrice = itemPrice;
        details.isFreeShipping = true;
    } else if (lowestCost) {
        details.knownTotalPrice = itemPrice + *lowestCost;
    }
    return details;
}

std::vector<EbayComparableListing> comparableListings(
    const std::vector<EbayBrowseItemSummary>& summaries, PricingListingMode mode,
    const std::map<std::string, EbayListingSource>& sourceByListingKey)
{
    std::vector<EbayComparableListing> listings;
    for (const auto& summary : summaries) {
        if (!summary.price) continue;
        const auto price = comparableAmount(summary.price->value);
        if (!price || *price <= 0) continue;

        EbayComparableListing listing;
        listing.condition = comparableConditionLabel(summary.condition);
        listing.currencyCode = text::uppercased(summary.price->currency);
        listing.listingKey = listingDedupKey(summary);
        if (const auto found = sourceByListingKey.find(listing.listingKey); found != sourceByListingKey.end()) {
            listing.source = found->second;
        }
        listing.itemID = text::trimmed(summary.itemId.value_or(""));
        listing.title = text::trimmed(summary.title.value_or(""));
        listing.conditionID = summary.conditionId;
        listing.pricingBasis = mode;

        const auto shipping = shippingPricingDetails(*price, listing.currencyCode, summary.shippingOptions);
        if (mode == PricingListingMode::knownTotalOnly) {
            if (!shipping.knownTotalPrice) continue;
            listing.itemPrice = *shipping.knownTotalPrice;
            listing.isFreeShipping = shipping.isFreeShipping;
        } else {
            if (shipping.knownTotalPrice || !shipping.hasCalculatedShipping) continue;
            listing.itemPrice = *price;
            listing.isFreeShipping = false;
        }
        listings.push_back(std::move(listing));
    }
    return listings;
}

std::vector<EbayComparableListing> pricingListings(const std::vector<EbayBrowseItemSummary>& summaries,
                                                   PricingListingMode mode)
{
    return normalizedPricingListings(comparableListings(summaries, mode));
}

std::vector<EbayComparableListing> normalizedPricingListings(const std::vector<EbayComparableListing>& listings)
{
    return filteredComparableListingsRemovingOutliers(listingsUsingDominantCurrency(listings));
}

std::vector<EbayComparableListing> listingsUsingDominantCurrency(const std::vector<EbayComparableListing>& listings)
{
    std::map<std::string, int> counts;
    for (const auto& listing : listings) ++counts[listing.currencyCode];
    const std::string* dominant = nullptr;
    int best = 0;
    for (const auto& [code, count] : counts) {
        if (count > best) {
            best = count;
            dominant = &code;
        }
    }
    std::vector<EbayComparableListing> kept;
    if (!dominant) return kept;
    for (const auto& listing : listings) {
        if (listing.currencyCode == *dominant) kept.push_back(listing);
    }
    return kept;
}

std::vector<EbayComparableListing> filteredComparableListingsRemovingOutliers(
    const std::vector<EbayComparableListing>& listings)
{
    if (listings.empty()) return {};
    std::vector<double> prices;
    prices.reserve(listings.size());
    for (const auto& listing : listings) prices.push_back(listing.itemPrice);
    std::sort(prices.begin(), prices.end());
    const double q1 = percentileValue(prices, 0.25);
    const double median = percentileValue(prices, 0.50);
    const double q3 = percentileValue(prices, 0.75);
    const double fence = 1.5 * std::max(q3 - q1, 0.0);
    const double lower = std::max({q1 - fence, 0.0, 0.3 * median});
    const double upper = std::max(std::min(q3 + fence, 3.5 * median), lower);

    const auto within = [&listings](double low, double high) {
        std::vector<EbayComparableListing> kept;
        for (const auto& listing : listings) {
            if (listing.itemPrice >= low && listing.itemPrice <= high) kept.push_back(listing);
        }
        return kept;
    };
    auto kept = within(lower, upper);
    if (kept.empty()) kept = within(0.3 * median, 3.5 * median);
    return kept;
}

std::set<std::string> requestedConditionIDs(const std::vector<std::string>& additionalFilters)
{
    for (auto filter = additionalFilters.rbegin(); filter != additionalFilters.rend(); ++filter) {
        const auto colon = filter->find(':');
        if (colon == std::string::npos) continue;
        if (text::lowercased(text::trimmed(std::string_view(*filter).substr(0, colon))) != "conditionids") continue;
        std::string value = text::trimmed(std::string_view(*filter).substr(colon + 1));
        const auto first = value.find_first_not_of("{}");
        const auto last = value.find_last_not_of("{}");
        value = first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
        std::set<std::string> ids;
        for (const auto& piece : text::split(value, "|")) {
            if (std::string id = text::trimmed(piece); !id.empty()) ids.insert(std::move(id));
        }
        return ids;
    }
    return {};
}

std::vector<EbayBrowseItemSummary> listingsEligibleForRequestedConditions(
    const std::vector<EbayBrowseItemSummary>& summaries, const std::vector<std::string>& additionalFilters)
{
    const auto requested = requestedConditionIDs(additionalFilters);
    if (requested.empty()) return summaries;
    const bool ungradedOnly = requested == std::set<std::string>{"4000"};
    const bool gradedOnly = requested == std::set<std::string>{"2750"};
    std::vector<EbayBrowseItemSummary> eligible;
    for (const auto& summary : summaries) {
        if (!requested.count(text::trimmed(summary.conditionId))) continue;
        if (ungradedOnly && titleHasClearGradedCardSignal(summary.title)) continue;
        if (gradedOnly && titleSaysUngraded(summary.title)) continue;
        eligible.push_back(summary);
    }
    return eligible;
}

std::vector<EbayPricingCompSnapshot> pricingCompSnapshots(const std::vector<EbayComparableListing>& listings)
{
    std::vector<EbayPricingCompSnapshot> comps;
    std::set<std::string> usedIDs;
    for (const auto& listing : listings) {
        std::string id = text::trimmed(listing.itemID);
        if (id.empty() || !usedIDs.insert(id).second) continue;
        comps.push_back({std::move(id), listing.title.empty() ? "(Untitled listing)" : listing.title,
                         formatNumericPrice(listing.itemPrice), std::string(comparableSourceText(listing.source)),
                         listing.pricingBasis == PricingListingMode::calculatedShippingOnly ? "calculated_shipping"
                                                                                            : "known_total"});
    }
    return comps;
}

std::vector<EbayBrowseItemSummary> deduplicatedItemSummaries(const std::vector<EbayListingSearchResult>& results)
{
    std::vector<EbayBrowseItemSummary> unique;
    std::set<std::string> seen;
    for (const auto& result : results) {
        for (const auto& summary : result.itemSummaries) {
            if (seen.insert(listingDedupKey(summary)).second) unique.push_back(summary);
        }
    }
    return unique;
}

std::map<std::string, EbayListingSource> primarySourceByListingKey(const std::vector<EbayListingSearchResult>& results)
{
    std::map<std::string, EbayListingSource> sources;
    for (const auto& result : results) {
        for (const auto& summary : result.itemSummaries) sources.emplace(listingDedupKey(summary), result.source);
    }
    return sources;
}

std::vector<EbayCategoryEvidence> categoryEvidence(const std::vector<EbayListingSearchResult>& results)
{
    std::map<std::string, EbayCategoryEvidence> byCategory;
    for (const auto& result : results) {
        std::set<std::string> seenKeys;
        for (const auto& summary : result.itemSummaries) {
            if (!seenKeys.insert(listingDedupKey(summary)).second) continue;
            std::set<std::string> countedCategories;
            for (const auto& rawID : summary.leafCategoryIDs) {
                std::string id = text::trimmed(rawID);
                if (id.empty() || !countedCategories.insert(id).second) continue;
                auto& evidence = byCategory[id];
                evidence.categoryID = id;
                if (result.source == EbayListingSource::keyword) {
                    evidence.keywordListings += 1;
                    evidence.weightedScore += 1.0;
                } else {
                    evidence.epidListings += 1;
                    evidence.weightedScore += 2.0;
                }
            }
        }
    }
    std::vector<EbayCategoryEvidence> evidence;
    evidence.reserve(byCategory.size());
    for (auto& entry : byCategory) evidence.push_back(std::move(entry.second));
    std::stable_sort(evidence.begin(), evidence.end(),
                     [](const EbayCategoryEvidence& a, const EbayCategoryEvidence& b) {
                         if (a.weightedScore != b.weightedScore) return a.weightedScore > b.weightedScore;
                         if (a.epidListings != b.epidListings) return a.epidListings > b.epidListings;
                         if (a.keywordListings != b.keywordListings) return a.keywordListings > b.keywordListings;
                         return text::localizedCaseInsensitiveCompare(a.categoryID, b.categoryID) < 0;
                     });
    return evidence;
}

std::string dominantConditionLabel(const std::vector<EbayComparableListing>& listings)
{
    std::map<std::string, int> counts;
    for (const auto& listing : listings) ++counts[listing.condition];
    std::string dominant(unknownConditionLabel);
    int best = 0;
    for (const auto& [label, count] : counts) {
        if (count > best) {
            best = count;
            dominant = label;
        }
    }
    return dominant;
}

double percentileValue(const std::vector<double>& sortedValues, double percentile)
{
    if (sortedValues.empty()) return 0.0;
    if (sortedValues.size() == 1) return sortedValues.front();
    const double clamped = std::isnan(percentile) ? 0.0 : std::clamp(percentile, 0.0, 1.0);
    const double rank = clamped * static_cast<double>(sortedValues.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(rank));
    const auto high = static_cast<std::size_t>(std::ceil(rank));
    return sortedValues[low] + (rank - static_cast<double>(low)) * (sortedValues[high] - sortedValues[low]);
}

std::string percentText(int numerator, int denominator)
{
    if (denominator < 1) return "-";
    const double percent = static_cast<double>(numerator) / static_cast<double>(denominator) * 100.0;
    return std::to_string(static_cast<long long>(std::round(percent))) + "%";
}

std::string formatNumericPrice(double value) { return locale::formatCPrice(value); }

} // namespace quendral::EbayMarketAnalysisCoordinator
