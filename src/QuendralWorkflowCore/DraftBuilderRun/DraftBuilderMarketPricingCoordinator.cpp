#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderMarketPricingCoordinator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"

namespace quendral::DraftBuilderMarketPricingCoordinator {

namespace {

constexpr const char* marketPricingEbayService = "eBay";
constexpr const char* marketPricingTokenMethod = "POST";
constexpr const char* marketPricingTokenPath = "/identity/v1/oauth2/token";
constexpr const char* marketPricingBrowseMethod = "GET";
constexpr const char* marketPricingBrowsePath = "/buy/browse/v1/item_summary/search";
constexpr int marketPricingFullPoolSize = 5;

/// A double as the evidence summary has always printed it: shortest
/// round-trip digits, with ".0" on whole numbers ("3.0", "2.5").
std::string marketPricingScoreText(double value)
{
    if (!std::isfinite(value)) return value != value ? "nan" : (value > 0 ? "inf" : "-inf");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

std::string marketPricingTextOrNone(const std::string& value) { return value.empty() ? "(none)" : value; }

std::string_view marketPricingFallbackLogText(RunPricingFallbackReason reason)
{
    switch (reason) {
    case RunPricingFallbackReason::noPricedEbayComps: return "no priced eBay comps";
    case RunPricingFallbackReason::insufficientPricedEbayComps: return "fewer than five priced eBay comps";
    case RunPricingFallbackReason::marketLookupUnavailable: return "eBay market lookup unavailable";
    }
    return "";
}

struct MarketPricingSkip {
    std::string error;
    std::string note;
    std::string tracePart;
    std::string logLine;
    std::string endpointReason;
};

MarketPricingSkip marketPricingSkipFor(const Request& request, const PricingConfiguration& configuration)
{
    if (request.stopRequested) {
        return {"Skipped due stop request.", "Skipped due stop request.", "market_lookup=skipped_stop_requested",
                "eBay Browse Lookup: SKIPPED (stop requested)", "stop requested"};
    }
    if (!configuration.hasPricingCredentials) {
        return {"eBay pricing credentials not configured.", "Skipped item ID lookup: missing eBay pricing credentials.",
                "market_lookup=skipped_missing_pricing_credentials",
                "eBay Browse Lookup: SKIPPED (missing pricing credentials)", "missing pricing credentials"};
    }
    return {"eBay API key is not working.", "Skipped item ID lookup: eBay API key is not working.",
            "market_lookup=skipped_preflight_validation_failed",
            "eBay Browse Lookup: SKIPPED (preflight key validation failed)", "preflight eBay key validation failed"};
}

void settleMarketPrice(Response& response, const SuggestedListPriceInputs& inputs, const Dependencies& dependencies,
                       const LogClosures& log)
{
    const SuggestedListPrice settled = dependencies.resolvedSuggestedListPrice(inputs);
    response.ebaySuggestedListPrice = settled.price;
    if (!settled.reason) return;
    response.ebayDecisionTraceParts.push_back("pricing_fallback=" + std::string(rawValue(*settled.reason)));
    log.line("Fallback Suggested List Price (shipping included): " + settled.price +
             " (applied: " + std::string(marketPricingFallbackLogText(*settled.reason)) + ")");
}

} // namespace

Request Request::make(Request fields)
{
    fields.minimumComparableCountForMarketPrice = std::max(fields.minimumComparableCountForMarketPrice, 2);
    return fields;
}

PricingConfiguration PricingConfiguration::make(PricingConfiguration fields)
{
    fields.marketplaceID = EbayMarketplace::resolve(fields.marketplaceID).id;
    return fields;
}

SuggestedListPrice resolvedSuggestedListPrice(const SuggestedListPriceInputs& inputs)
{
    const std::string fallback = text::trimmed(inputs.fallbackShippingIncludedPrice);
    if (fallback.empty()) return {inputs.marketSuggestedListPrice, std::nullopt};
    if (!text::isBlank(inputs.marketLookupError)) return {fallback, RunPricingFallbackReason::marketLookupUnavailable};
    const int priced = inputs.pricedListingCount.value_or(0);
    if (inputs.listingCount) {
        if (priced == 0) return {fallback, RunPricingFallbackReason::noPricedEbayComps};
        if (priced >= 1 && priced < marketPricingFullPoolSize) {
            return {fallback, RunPricingFallbackReason::insufficientPricedEbayComps};
        }
        return {inputs.marketSuggestedListPrice, std::nullopt};
    }
    if (priced >= 1 && priced < marketPricingFullPoolSize) {
        return {fallback, RunPricingFallbackReason::insufficientPricedEbayComps};
    }
    return {inputs.marketSuggestedListPrice, std::nullopt};
}

Response resolve(const Request& request, const PricingConfiguration& configuration, const Dependencies& dependencies,
                 const LogClosures& log)
{
    Response response;
    response.ebayBrowseQueryUsed = request.searchTerm;
    response.ebayDecisionTraceParts = request.initialDecisionTraceParts;

    const auto writeLine = [&](const std::string& line) { log.line(line); };
    const auto started = [&](const char* method, const char* path) {
        log.endpointStarted(marketPricingEbayService, method, path);
    };
    const auto succeeded = [&](const char* method, const char* path) {
        log.endpointSucceeded(marketPricingEbayService, method, path, 200);
    };
    const auto skipped = [&](const char* method, const char* path, const std::string& reason) {
        log.endpointSkipped(marketPricingEbayService, method, path, reason);
    };
    const auto failed = [&](const char* method, const char* path, const std::exception& error) {
        log.endpointFailed(marketPricingEbayService, method, path, error);
    };

    if (!configuration.canUseEbayPricing || request.stopRequested) {
        const MarketPricingSkip skip = marketPricingSkipFor(request, configuration);
        response.ebayMarketLookupError = skip.error;
        response.ebayItemIDMatchNote = skip.note;
        response.ebayDecisionTraceParts.push_back(skip.tracePart);
        writeLine("eBay Browse Query: " + request.searchTerm);
        writeLine(skip.logLine);
        skipped(marketPricingTokenMethod, marketPricingTokenPath, skip.endpointReason);
        skipped(marketPricingBrowseMethod, marketPricingBrowsePath, skip.endpointReason);
        settleMarketPrice(response,
                          {.marketSuggestedListPrice = "0.00",
                           .fallbackShippingIncludedPrice = request.fallbackShippingIncludedPrice,
                           .marketLookupError = response.ebayMarketLookupError},
                          dependencies, log);
        return response;
    }

    if (configuration.shouldFetchApplicationToken) {
        started(marketPricingTokenMethod, marketPricingTokenPath);
    } else {
        skipped(marketPricingTokenMethod, marketPricingTokenPath, configuration.tokenCallSkipReason);
    }
    started(marketPricingBrowseMethod, marketPricingBrowsePath);

    EbayBrowseMarketSnapshot snapshot;
    try {
        if (!dependencies.fetchMarketSnapshot) throw std::runtime_error("eBay market lookup is unavailable.");
        snapshot = dependencies.fetchMarketSnapshot(request, configuration);
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        const std::string description = error.what();
        std::string sanitized = log.sanitized(description);
        // A blank stored error would read as a successful lookup downstream and
        // hide the model's estimate, so a blank description gets a plain text.
        if (text::isBlank(sanitized)) sanitized = blankMarketLookupFailureText;
        response.ebayMarketLookupError = sanitized;
        response.ebayDecisionTraceParts.push_back("market_lookup=failed");
        if (configuration.shouldFetchApplicationToken &&
            text::localizedCaseInsensitiveContains(description, "token request failed")) {
            failed(marketPricingTokenMethod, marketPricingTokenPath, error);
            skipped(marketPricingBrowseMethod, marketPricingBrowsePath, "blocked by token request failure");
        } else {
            if (configuration.shouldFetchApplicationToken) succeeded(marketPricingTokenMethod, marketPricingTokenPath);
            failed(marketPricingBrowseMethod, marketPricingBrowsePath, error);
        }
        writeLine("eBay Browse Query: " + request.searchTerm);
        writeLine("eBay Browse Lookup: FAILED");
        writeLine("eBay Browse Error: " + sanitized);
        settleMarketPrice(response,
                          {.marketSuggestedListPrice = "0.00",
                           .fallbackShippingIncludedPrice = request.fallbackShippingIncludedPrice,
                           .marketLookupError = sanitized},
                          dependencies, log);
        return response;
    }

    response.ebayListingCount = snapshot.totalListingCount;
    response.ebayAnalyzedListingCount = snapshot.analyzedListingCount;
    response.ebaySuggestedPriceLow = snapshot.suggestedPriceLow;
    response.ebaySuggestedPriceHigh = snapshot.suggestedPriceHigh;
    response.ebayMedianPrice = snapshot.medianPrice;
    response.ebaySuggestedListPrice = snapshot.suggestedListPrice;
    response.ebayQuickSalePrice = snapshot.quickSalePrice;
    response.ebayPremiumPrice = snapshot.premiumPrice;
    response.ebayFreeShippingRate = snapshot.freeShippingRate;
    response.ebayDominantCondition = snapshot.dominantCondition;
    response.ebayMatchedItemID = snapshot.matchedItemID;
    response.ebayItemIDMatchConfidence = snapshot.itemIDMatchConfidence;
    response.ebayItemIDMatchNote = snapshot.itemIDMatchNote;
    response.ebayBrowseQueryUsed = snapshot.query;
    response.ebayResolvedEPID = snapshot.resolvedEPID;
    response.ebayEPIDLookupSource = snapshot.epidLookupSource;
    response.ebayEPIDSearchExecuted = snapshot.epidSearchExecuted;
    response.ebayKeywordSearchExecuted = snapshot.keywordSearchExecuted;
    response.ebayEPIDReturnedListingCount = snapshot.epidReturnedListingCount;
    response.ebayKeywordReturnedListingCount = snapshot.keywordReturnedListingCount;
    response.ebayEPIDListingCount = snapshot.epidKnownShippingListingCount;
    response.ebayKeywordListingCount = snapshot.keywordKnownShippingListingCount;
    response.ebayMergedUniqueListingCount = snapshot.mergedUniqueListingCount;
    response.ebayPricingRangeLow = snapshot.pricingRangeLow;
    response.ebayPricingRangeHigh = snapshot.pricingRangeHigh;
    response.ebayPricingCompListings = snapshot.pricingCompListings;
    if (dependencies.now) response.ebayMarketLastCheckedAt = dependencies.now();

    std::vector<std::string> evidence;
    for (std::size_t index = 0; index < snapshot.categoryEvidence.size() && index < 6; ++index) {
        const EbayCategoryEvidence& entry = snapshot.categoryEvidence[index];
        evidence.push_back(entry.categoryID + ":" + marketPricingScoreText(entry.weightedScore));
    }
    response.ebayCategoryEvidenceSummary = text::join(evidence, " | ");

    auto& trace = response.ebayDecisionTraceParts;
    trace.push_back("resolved_epid=" + (snapshot.resolvedEPID.empty() ? "none" : snapshot.resolvedEPID) + "@" +
                    (snapshot.epidLookupSource.empty() ? "none" : snapshot.epidLookupSource));
    trace.push_back("listing_counts(epid=" + std::to_string(snapshot.epidListingCount) +
                    ",keyword=" + std::to_string(snapshot.keywordListingCount) +
                    ",unique=" + std::to_string(snapshot.mergedUniqueListingCount) +
                    ",priced=" + std::to_string(snapshot.analyzedListingCount) + ")");
    if (!response.ebayCategoryEvidenceSummary.empty()) {
        trace.push_back("category_evidence=" + response.ebayCategoryEvidenceSummary);
    }
    if (configuration.environment != configuration.activeEnvironment) {
        trace.push_back("market_data_env=" + std::string(rawValue(configuration.environment)));
    }

    response.marketSnapshotForCategorySelection = snapshot;
    if (configuration.shouldFetchApplicationToken) succeeded(marketPricingTokenMethod, marketPricingTokenPath);
    succeeded(marketPricingBrowseMethod, marketPricingBrowsePath);

    writeLine("eBay Browse Query: " + snapshot.query);
    writeLine("eBay US Buy It Now Active Listings: " + std::to_string(snapshot.totalListingCount));
    writeLine("eBay Priced Listings Analyzed: " + std::to_string(snapshot.analyzedListingCount));
    writeLine("eBay Median Price: " + snapshot.medianPrice);
    writeLine("eBay Suggested List Price: " + snapshot.suggestedListPrice);
    writeLine("eBay Quick-Sale Price: " + snapshot.quickSalePrice);
    writeLine("eBay Premium Price Ceiling: " + snapshot.premiumPrice);
    writeLine("eBay Suggested Price Low: " + snapshot.suggestedPriceLow);
    writeLine("eBay Suggested Price High: " + snapshot.suggestedPriceHigh);
    writeLine("eBay Free Shipping Rate: " + snapshot.freeShippingRate);
    writeLine("eBay Dominant Condition: " + snapshot.dominantCondition);
    writeLine("eBay Matched Item ID: " + marketPricingTextOrNone(snapshot.matchedItemID));
    writeLine("eBay Item ID Match Confidence: " + marketPricingTextOrNone(snapshot.itemIDMatchConfidence));
    writeLine("eBay Item ID Match Note: " + snapshot.itemIDMatchNote);
    writeLine("eBay Resolved EPID: " + marketPricingTextOrNone(snapshot.resolvedEPID));
    writeLine("eBay EPID Lookup Source: " + marketPricingTextOrNone(snapshot.epidLookupSource));
    writeLine("eBay EPID Listings Used: " + std::to_string(snapshot.epidListingCount));
    writeLine("eBay Keyword Listings Used: " + std::to_string(snapshot.keywordListingCount));
    writeLine("eBay Unique Listings Combined: " + std::to_string(snapshot.mergedUniqueListingCount));

    const int minimum = std::max(request.minimumComparableCountForMarketPrice, 2);
    const int priced = snapshot.analyzedListingCount;
    if (minimum < marketPricingFullPoolSize && priced >= minimum && priced < marketPricingFullPoolSize &&
        snapshot.medianPrice != "0.00") {
        trace.push_back("pricing_sparse_condition_median=" + std::to_string(priced));
        writeLine("Sparse condition-matched pricing pool: using the median of " + std::to_string(priced) +
                  " comparable listings.");
        response.ebaySuggestedListPrice = snapshot.medianPrice;
        return response;
    }

    settleMarketPrice(response,
                      {.marketSuggestedListPrice = snapshot.suggestedListPrice,
                       .listingCount = snapshot.totalListingCount,
                       .pricedListingCount = snapshot.analyzedListingCount,
                       .fallbackShippingIncludedPrice = request.fallbackShippingIncludedPrice,
                       .marketLookupError = ""},
                      dependencies, log);
    return response;
}

} // namespace quendral::DraftBuilderMarketPricingCoordinator
