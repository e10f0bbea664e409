#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderMarketPricingCoordinator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral::DraftBuilderMarketPricingCoordinator {

namespace {

constexpr const char* marketPricingEbayService = "eBay";
constexpr int marketPricingFullPoolSize = 5;

/// A call the stage reports on behalf of the snapshot fetch, which makes it.
struct MarketPricingEndpoint {
    const char* method;
    const char* path;
};

constexpr MarketPricingEndpoint marketPricingTokenCall{"POST", "/identity/v1/oauth2/token"};
constexpr MarketPricingEndpoint marketPricingBrowseCall{"GET", "/buy/browse/v1/item_summary/search"};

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

/// What the steps of one pricing share; the response fills in as they go.
struct MarketPricingRun {
    const Request& request;
    const PricingConfiguration& configuration;
    const Dependencies& dependencies;
    const LogClosures& log;
    Response response{};

    void started(MarketPricingEndpoint call) const
    {
        log.endpointStarted(marketPricingEbayService, call.method, call.path);
    }
    void succeeded(MarketPricingEndpoint call) const
    {
        log.endpointSucceeded(marketPricingEbayService, call.method, call.path, 200);
    }
    void skipped(MarketPricingEndpoint call, const std::string& reason) const
    {
        log.endpointSkipped(marketPricingEbayService, call.method, call.path, reason);
    }
    void failed(MarketPricingEndpoint call, const std::exception& error) const
    {
        log.endpointFailed(marketPricingEbayService, call.method, call.path, error);
    }
};

/// The list price the fallback rule settles on, and the trace part and
/// log line of a fallback.
void settleMarketPrice(MarketPricingRun& run, const SuggestedListPriceInputs& inputs)
{
    const SuggestedListPrice settled = run.dependencies.resolvedSuggestedListPrice(inputs);
    run.response.ebaySuggestedListPrice = settled.price;
    if (!settled.reason) return;
    run.response.ebayDecisionTraceParts.push_back("pricing_fallback=" + std::string(rawValue(*settled.reason)));
    run.log.line("Fallback Suggested List Price (shipping included): " + settled.price +
                 " (applied: " + std::string(marketPricingFallbackLogText(*settled.reason)) + ")");
}

/// A lookup skipped for its first reason: the reason's texts, both
/// calls reported skipped and the price settled without comparables.
void completeMarketPricingSkip(MarketPricingRun& run)
{
    const MarketPricingSkip skip = marketPricingSkipFor(run.request, run.configuration);
    run.response.ebayMarketLookupError = skip.error;
    run.response.ebayItemIDMatchNote = skip.note;
    run.response.ebayDecisionTraceParts.push_back(skip.tracePart);
    run.log.line("eBay Browse Query: " + run.request.searchTerm);
    run.log.line(skip.logLine);
    run.skipped(marketPricingTokenCall, skip.endpointReason);
    run.skipped(marketPricingBrowseCall, skip.endpointReason);
    settleMarketPrice(run, {.marketSuggestedListPrice = "0.00",
                            .fallbackShippingIncludedPrice = run.request.fallbackShippingIncludedPrice,
                            .marketLookupError = run.response.ebayMarketLookupError});
}

/// The token call started or skipped, then the Browse call started.
void reportMarketPricingCallsStarted(const MarketPricingRun& run)
{
    if (run.configuration.shouldFetchApplicationToken) {
        run.started(marketPricingTokenCall);
    } else {
        run.skipped(marketPricingTokenCall, run.configuration.tokenCallSkipReason);
    }
    run.started(marketPricingBrowseCall);
}

/// A failed lookup: its sanitised description, the call it failed in and
/// the price settled without comparables.
void completeMarketPricingFailure(MarketPricingRun& run, const std::exception& error)
{
    const std::string description = error.what();
    std::string sanitized = run.log.sanitized(description);
    // A blank stored error would read as a successful lookup downstream and
    // hide the model's estimate, so a blank description gets a plain text.
    if (text::isBlank(sanitized)) sanitized = blankMarketLookupFailureText;
    run.response.ebayMarketLookupError = sanitized;
    run.response.ebayDecisionTraceParts.push_back("market_lookup=failed");
    const bool fetchesToken = run.configuration.shouldFetchApplicationToken;
    if (fetchesToken && text::localizedCaseInsensitiveContains(description, "token request failed")) {
        run.failed(marketPricingTokenCall, error);
        run.skipped(marketPricingBrowseCall, "blocked by token request failure");
    } else {
        if (fetchesToken) run.succeeded(marketPricingTokenCall);
        run.failed(marketPricingBrowseCall, error);
    }
    run.log.line("eBay Browse Query: " + run.request.searchTerm);
    run.log.line("eBay Browse Lookup: FAILED");
    run.log.line("eBay Browse Error: " + sanitized);
    settleMarketPrice(run, {.marketSuggestedListPrice = "0.00",
                            .fallbackShippingIncludedPrice = run.request.fallbackShippingIncludedPrice,
                            .marketLookupError = sanitized});
}

/// The snapshot, or none once a failed lookup is completed.
std::optional<EbayBrowseMarketSnapshot> fetchedMarketPricingSnapshot(MarketPricingRun& run)
{
    try {
        if (!run.dependencies.fetchMarketSnapshot) throw std::runtime_error("eBay market lookup is unavailable.");
        return run.dependencies.fetchMarketSnapshot(run.request, run.configuration);
    } catch (const std::exception& error) {
        completeMarketPricingFailure(run, error);
        return std::nullopt;
    }
}

/// The snapshot's statistics, the time it arrived and the summary of its
/// first six category evidence entries.
void copyMarketPricingSnapshot(MarketPricingRun& run, const EbayBrowseMarketSnapshot& snapshot)
{
    Response& response = run.response;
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
    if (run.dependencies.now) response.ebayMarketLastCheckedAt = run.dependencies.now();

    std::vector<std::string> evidence;
    for (std::size_t index = 0; index < snapshot.categoryEvidence.size() && index < 6; ++index) {
        const EbayCategoryEvidence& entry = snapshot.categoryEvidence[index];
        evidence.push_back(entry.categoryID + ":" + marketPricingScoreText(entry.weightedScore));
    }
    response.ebayCategoryEvidenceSummary = text::join(evidence, " | ");
}

/// The EPID, the counts, the category evidence and the market's
/// environment where it is not the one the seller works in.
void appendMarketPricingSuccessTrace(MarketPricingRun& run, const EbayBrowseMarketSnapshot& snapshot)
{
    auto& trace = run.response.ebayDecisionTraceParts;
    trace.push_back("resolved_epid=" + (snapshot.resolvedEPID.empty() ? "none" : snapshot.resolvedEPID) + "@" +
                    (snapshot.epidLookupSource.empty() ? "none" : snapshot.epidLookupSource));
    trace.push_back("listing_counts(epid=" + std::to_string(snapshot.epidListingCount) +
                    ",keyword=" + std::to_string(snapshot.keywordListingCount) +
                    ",unique=" + std::to_string(snapshot.mergedUniqueListingCount) +
                    ",priced=" + std::to_string(snapshot.analyzedListingCount) + ")");
    if (!run.response.ebayCategoryEvidenceSummary.empty()) {
        trace.push_back("category_evidence=" + run.response.ebayCategoryEvidenceSummary);
    }
    if (run.configuration.environment != run.configuration.activeEnvironment) {
        trace.push_back("market_data_env=" + std::string(rawValue(run.configuration.environment)));
    }
}

/// The snapshot's lines of the run log.
void writeMarketPricingSnapshotLines(const LogClosures& log, const EbayBrowseMarketSnapshot& snapshot)
{
    log.line("eBay Browse Query: " + snapshot.query);
    log.line("eBay US Buy It Now Active Listings: " + std::to_string(snapshot.totalListingCount));
    log.line("eBay Priced Listings Analyzed: " + std::to_string(snapshot.analyzedListingCount));
    log.line("eBay Median Price: " + snapshot.medianPrice);
    log.line("eBay Suggested List Price: " + snapshot.suggestedListPrice);
    log.line("eBay Quick-Sale Price: " + snapshot.quickSalePrice);
    log.line("eBay Premium Price Ceiling: " + snapshot.premiumPrice);
    log.line("eBay Suggested Price Low: " + snapshot.suggestedPriceLow);
    log.line("eBay Suggested Price High: " + snapshot.suggestedPriceHigh);
    log.line("eBay Free Shipping Rate: " + snapshot.freeShippingRate);
    log.line("eBay Dominant Condition: " + snapshot.dominantCondition);
    log.line("eBay Matched Item ID: " + marketPricingTextOrNone(snapshot.matchedItemID));
    log.line("eBay Item ID Match Confidence: " + marketPricingTextOrNone(snapshot.itemIDMatchConfidence));
    log.line("eBay Item ID Match Note: " + snapshot.itemIDMatchNote);
    log.line("eBay Resolved EPID: " + marketPricingTextOrNone(snapshot.resolvedEPID));
    log.line("eBay EPID Lookup Source: " + marketPricingTextOrNone(snapshot.epidLookupSource));
    log.line("eBay EPID Listings Used: " + std::to_string(snapshot.epidListingCount));
    log.line("eBay Keyword Listings Used: " + std::to_string(snapshot.keywordListingCount));
    log.line("eBay Unique Listings Combined: " + std::to_string(snapshot.mergedUniqueListingCount));
}

/// A small condition-matched pool priced from its median; false when
/// the pool is not one.
bool settleSparseConditionMedian(MarketPricingRun& run, const EbayBrowseMarketSnapshot& snapshot)
{
    const int minimum = std::max(run.request.minimumComparableCountForMarketPrice, 2);
    const int priced = snapshot.analyzedListingCount;
    if (minimum >= marketPricingFullPoolSize || priced < minimum || priced >= marketPricingFullPoolSize ||
        snapshot.medianPrice == "0.00") {
        return false;
    }
    run.response.ebayDecisionTraceParts.push_back("pricing_sparse_condition_median=" + std::to_string(priced));
    run.log.line("Sparse condition-matched pricing pool: using the median of " + std::to_string(priced) +
                 " comparable listings.");
    run.response.ebaySuggestedListPrice = snapshot.medianPrice;
    return true;
}

/// The snapshot handed on, both calls reported succeeded, its lines
/// written and the price settled from the comparables.
void completeMarketPricingSuccess(MarketPricingRun& run, EbayBrowseMarketSnapshot snapshot)
{
    run.response.marketSnapshotForCategorySelection = snapshot;
    if (run.configuration.shouldFetchApplicationToken) run.succeeded(marketPricingTokenCall);
    run.succeeded(marketPricingBrowseCall);
    writeMarketPricingSnapshotLines(run.log, snapshot);
    if (settleSparseConditionMedian(run, snapshot)) return;
    settleMarketPrice(run, {.marketSuggestedListPrice = snapshot.suggestedListPrice,
                            .listingCount = snapshot.totalListingCount,
                            .pricedListingCount = snapshot.analyzedListingCount,
                            .fallbackShippingIncludedPrice = run.request.fallbackShippingIncludedPrice,
                            .marketLookupError = ""});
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
    MarketPricingRun run{.request = request, .configuration = configuration, .dependencies = dependencies, .log = log};
    run.response.ebayBrowseQueryUsed = request.searchTerm;
    run.response.ebayDecisionTraceParts = request.initialDecisionTraceParts;
    if (!configuration.canUseEbayPricing || request.stopRequested) {
        completeMarketPricingSkip(run);
        return std::move(run.response);
    }
    reportMarketPricingCallsStarted(run);
    std::optional<EbayBrowseMarketSnapshot> snapshot = fetchedMarketPricingSnapshot(run);
    if (!snapshot) return std::move(run.response);
    copyMarketPricingSnapshot(run, *snapshot);
    appendMarketPricingSuccessTrace(run, *snapshot);
    completeMarketPricingSuccess(run, std::move(*snapshot));
    return std::move(run.response);
}

} // namespace quendral::DraftBuilderMarketPricingCoordinator
