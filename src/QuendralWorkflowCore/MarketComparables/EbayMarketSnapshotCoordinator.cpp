#include "QuendralWorkflowCore/MarketComparables/EbayMarketSnapshotCoordinator.h"

#include <algorithm>
#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"
#include "QuendralWorkflowCore/MarketComparables/EbayItemMatchingCoordinator.h"
#include "QuendralWorkflowCore/MarketComparables/EbayMarketAnalysisCoordinator.h"

namespace quendral::EbayMarketSnapshotCoordinator {
namespace {

namespace Analysis = EbayMarketAnalysisCoordinator;
namespace Transport = EbayBrowseTransportCoordinator;

/// What the EPID resolution found, reported as it stands in the snapshot.
struct SnapshotIdentityState {
    std::string catalogValuesSource;
    std::map<std::string, std::string> catalogFieldValues;
    std::string epidLookupSource;
    std::vector<EbayBrowseItemSummary> epidItemSummaries;
    std::string resolvedEPID;
};

/// One search's kept listings and its two counts.
struct SnapshotSearch {
    EbayListingSearchResult result;
    int returnedCount = 0;
    int knownShippingCount = 0;
};

std::string firstNonEmptySnapshotText(std::initializer_list<const std::string*> candidates)
{
    for (const std::string* candidate : candidates) {
        if (!candidate->empty()) return *candidate;
    }
    return {};
}

} // namespace

Dependencies makeDependencies(const std::string& marketplaceID, Transport::Dependencies transport,
                              EbayTokenResolutionCoordinator::Dependencies tokens)
{
    const auto context = [marketplaceID](EbayEnvironment environment, const std::string& accessToken) {
        return Transport::RequestContext{environment, accessToken, marketplaceID};
    };
    Dependencies dependencies;
    dependencies.resolveApplicationAccessToken = [tokens](EbayEnvironment environment,
                                                          const EbayOAuthEnvironmentCredentials& credentials) {
        return EbayTokenResolutionCoordinator::resolvedApplicationAccessToken(environment, credentials, tokens);
    };
    dependencies.resolveUserAccessToken = [tokens](EbayEnvironment environment,
                                                   const EbayOAuthEnvironmentCredentials& credentials) {
        return EbayTokenResolutionCoordinator::resolvedUserAccessToken(environment, credentials, tokens);
    };
    dependencies.resolveFirstCatalogEPID = [transport, context](const std::string& query, EbayEnvironment environment,
                                                                const std::string& accessToken) {
        return Transport::resolveFirstCatalogEPID(query, context(environment, accessToken), transport);
    };
    dependencies.resolveFirstBrowseEPID = [transport, context](const std::string& query, EbayEnvironment environment,
                                                               const std::string& accessToken) {
        return Transport::resolveFirstBrowseEPID(query, context(environment, accessToken), transport);
    };
    dependencies.fetchBrowseSearchResponse = [transport, context](const Transport::BrowseSearchRequest& search,
                                                                  EbayEnvironment environment,
                                                                  const std::string& accessToken) {
        return Transport::fetchBrowseSearchResponse(search, context(environment, accessToken), transport);
    };
    return dependencies;
}

std::vector<double> robustPricingSample(const std::vector<double>& sortedPrices)
{
    if (sortedPrices.size() < 6) return sortedPrices;
    const double q1 = Analysis::percentileValue(sortedPrices, 0.25);
    const double q3 = Analysis::percentileValue(sortedPrices, 0.75);
    const double spread = q3 - q1;
    if (!(spread > 0)) return sortedPrices;
    std::vector<double> kept;
    for (double price : sortedPrices) {
        if (price >= q1 - 1.5 * spread && price <= q3 + 1.5 * spread) kept.push_back(price);
    }
    return kept.size() > 3 ? kept : sortedPrices;
}

namespace {

/// What the steps of one snapshot share, filled in as the snapshot goes: the
/// working values fixed at the start, the tokens, what the EPID resolution
/// found and the searches that ran.
struct MarketSnapshotRun {
    const Request& request;
    const Dependencies& dependencies;
    std::string searchTerm{};
    std::string catalogTerm{};
    std::string identifierType{};
    std::string lookupIdentifier{};
    std::string applicationToken{};
    /// None when the user token could not be had.
    std::optional<std::string> userToken{};
    SnapshotIdentityState identity{};
    std::optional<SnapshotSearch> epidSearch{};
    std::optional<SnapshotSearch> keywordSearch{};
    std::string snapshotQuery{};

    EbayEnvironment environment() const { return request.environment; }
    const EbayBrowseSearchConfiguration& configuration() const { return request.browseSearchConfiguration; }
};

/// The trimmed terms and the normalised identifier; refused before any
/// call when all three are empty.
void prepareMarketSnapshotTerms(MarketSnapshotRun& run)
{
    run.searchTerm = text::trimmed(run.request.searchTerm);
    run.catalogTerm = text::trimmed(run.request.catalogSearchTerm);
    run.identifierType = LLMResponseParsingCoordinator::normalizedIdentifierType(run.request.targetIdentifierType);
    run.lookupIdentifier = LLMResponseParsingCoordinator::normalizedIdentifierForLookup(run.request.targetIdentifier,
                                                                                        run.identifierType);
    if (run.searchTerm.empty() && run.catalogTerm.empty() && run.lookupIdentifier.empty()) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, "eBay search term, catalog search term, and identifier are empty.");
    }
}

/// The application token, whose failure ends the snapshot, and the user
/// token, without which the EPID is looked for through Browse instead.
void resolveMarketSnapshotTokens(MarketSnapshotRun& run)
{
    run.applicationToken = run.dependencies.resolveApplicationAccessToken(run.environment(), run.request.credentials);
    try {
        run.userToken = run.dependencies.resolveUserAccessToken(run.environment(), run.request.credentials);
    } catch (const CancellationError&) {
        throw;
    } catch (const std::exception&) {
        // Without a user token the EPID is looked for through Browse instead.
    }
}

/// The Catalog's product for `query` when there is a user token to ask with.
std::optional<EbayCatalogFieldResolution> marketSnapshotCatalogEPID(const MarketSnapshotRun& run,
                                                                    const std::string& query)
{
    if (!run.userToken) return std::nullopt;
    return run.dependencies.resolveFirstCatalogEPID(query, run.environment(), *run.userToken);
}

/// The EPID by identifier: through the Catalog, else through Browse.
void resolveMarketSnapshotEPIDByIdentifier(MarketSnapshotRun& run)
{
    if (run.lookupIdentifier.empty()) return;
    if (auto catalog = marketSnapshotCatalogEPID(run, run.lookupIdentifier)) {
        run.identity = {"identifier_catalog_search",
                        std::move(catalog->fieldValuesByFieldName),
                        "identifier",
                        {},
                        std::move(catalog->resolvedEPID)};
    } else if (auto browse = run.dependencies.resolveFirstBrowseEPID(run.lookupIdentifier, run.environment(),
                                                                     run.applicationToken)) {
        run.identity = {"", {}, "identifier_browse", std::move(browse->itemSummaries), std::move(browse->resolvedEPID)};
    }
}

/// The EPID by catalog term, while none was found: through the Catalog,
/// else through Browse.
void resolveMarketSnapshotEPIDByCatalogTerm(MarketSnapshotRun& run)
{
    if (!run.identity.resolvedEPID.empty() || run.catalogTerm.empty()) return;
    SnapshotIdentityState& identity = run.identity;
    if (auto catalog = marketSnapshotCatalogEPID(run, run.catalogTerm)) {
        identity.catalogValuesSource = "catalog_search_term";
        identity.catalogFieldValues = std::move(catalog->fieldValuesByFieldName);
        identity.epidLookupSource = "catalog_search_term";
        identity.resolvedEPID = std::move(catalog->resolvedEPID);
    } else if (auto browse = run.dependencies.resolveFirstBrowseEPID(run.catalogTerm, run.environment(),
                                                                     run.applicationToken)) {
        identity.epidLookupSource = "catalog_search_browse";
        identity.epidItemSummaries = std::move(browse->itemSummaries);
        identity.resolvedEPID = std::move(browse->resolvedEPID);
    }
}

/// One Browse search: its listings eligible for the requested conditions and
/// its two counts. Its failure ends the snapshot.
SnapshotSearch marketSnapshotSearch(const MarketSnapshotRun& run, EbayListingSource source, const std::string& query,
                                    std::vector<std::string> filters)
{
    const auto& configuration = run.configuration();
    const auto response = run.dependencies.fetchBrowseSearchResponse(
        {.query = query, .additionalFilters = std::move(filters), .categoryIDs = configuration.categoryIDs},
        run.environment(), run.applicationToken);
    SnapshotSearch outcome;
    outcome.result = {
        source, query,
        Analysis::listingsEligibleForRequestedConditions(response.itemSummaries, configuration.additionalFilters)};
    outcome.returnedCount = static_cast<int>(outcome.result.itemSummaries.size());
    outcome.knownShippingCount = static_cast<int>(
        Analysis::comparableListings(outcome.result.itemSummaries, PricingListingMode::knownTotalOnly).size());
    return outcome;
}

/// The searches: by EPID, followed by keywords when it leaves too few
/// prices; by keywords alone without an EPID.
void runMarketSnapshotSearches(MarketSnapshotRun& run)
{
    const auto& additionalFilters = run.configuration().additionalFilters;
    if (run.identity.resolvedEPID.empty()) {
        const std::string keywordQuery = firstNonEmptySnapshotText(
            {&run.lookupIdentifier, &run.searchTerm, &run.catalogTerm});
        run.keywordSearch = marketSnapshotSearch(run, EbayListingSource::keyword, keywordQuery, additionalFilters);
        run.snapshotQuery = keywordQuery;
        return;
    }
    const std::string epidQuery = firstNonEmptySnapshotText({&run.searchTerm, &run.catalogTerm, &run.lookupIdentifier});
    std::vector<std::string> filters = {"epid:{" + run.identity.resolvedEPID + "}"};
    filters.insert(filters.end(), additionalFilters.begin(), additionalFilters.end());
    run.epidSearch = marketSnapshotSearch(run, EbayListingSource::epid, epidQuery, std::move(filters));
    const auto epidPriced = Analysis::normalizedPricingListings(
        Analysis::comparableListings(run.epidSearch->result.itemSummaries, PricingListingMode::knownTotalOnly));
    const std::string keywordQuery = run.lookupIdentifier.empty() ? run.searchTerm : run.lookupIdentifier;
    run.snapshotQuery = epidQuery;
    if (epidPriced.size() < minimumEPIDPricedListings && !keywordQuery.empty()) {
        run.keywordSearch = marketSnapshotSearch(run, EbayListingSource::keyword, keywordQuery, additionalFilters);
        run.snapshotQuery = keywordQuery;
    }
}

/// What the merge of the searches gives the pricing and the snapshot.
struct MarketSnapshotMerge {
    std::vector<EbayBrowseItemSummary> unique;
    std::vector<EbayCategoryEvidence> evidence;
    std::map<std::string, EbayListingSource> sources;
    std::vector<EbayComparableListing> knownTotal;
};

/// The searches' listings once each, their category evidence, where
/// each came from and those whose total price is known.
MarketSnapshotMerge mergedMarketSnapshotSearches(const MarketSnapshotRun& run)
{
    std::vector<EbayListingSearchResult> results;
    if (run.epidSearch) results.push_back(run.epidSearch->result);
    if (run.keywordSearch) results.push_back(run.keywordSearch->result);
    if (results.empty()) throw OpenAIItemIdentifierError::requestFailed(-1, "No listing searches were executed.");
    MarketSnapshotMerge merge;
    merge.unique = Analysis::deduplicatedItemSummaries(results);
    merge.evidence = Analysis::categoryEvidence(results);
    merge.sources = Analysis::primarySourceByListingKey(results);
    merge.knownTotal = Analysis::comparableListings(merge.unique, PricingListingMode::knownTotalOnly, merge.sources);
    return merge;
}

/// The listing that matches the item, judged against the identifier
/// lookup's listings, else the EPID search's.
EbayItemIDMatchResult matchedMarketSnapshotListing(const MarketSnapshotRun& run, const MarketSnapshotMerge& merge)
{
    const std::vector<EbayBrowseItemSummary> noSummaries;
    const std::vector<EbayBrowseItemSummary>& identifierResults = !run.identity.epidItemSummaries.empty()
                                                                      ? run.identity.epidItemSummaries
                                                                  : run.epidSearch
                                                                      ? run.epidSearch->result.itemSummaries
                                                                      : noSummaries;
    return EbayItemMatchingCoordinator::bestMatchedItemID(merge.unique, identifierResults,
                                                          {.targetTitleSuggestion = run.request.targetTitleSuggestion,
                                                           .targetItemName = run.request.targetItemName,
                                                           .targetIdentifier = run.lookupIdentifier,
                                                           .targetIdentifierType = run.identifierType,
                                                           .modelConfidenceHint = run.request.modelConfidenceHint});
}

/// The listings priced: those with a known total, joined by those with
/// calculated shipping when too few are left.
std::vector<EbayComparableListing> pricedMarketSnapshotListings(const MarketSnapshotMerge& merge)
{
    auto priced = Analysis::normalizedPricingListings(merge.knownTotal);
    if (priced.size() >= minimumEPIDPricedListings) return priced;
    const auto calculated = Analysis::comparableListings(merge.unique, PricingListingMode::calculatedShippingOnly,
                                                         merge.sources);
    if (calculated.empty()) return priced;
    auto combined = merge.knownTotal;
    combined.insert(combined.end(), calculated.begin(), calculated.end());
    return Analysis::normalizedPricingListings(combined);
}

/// The snapshot's fields that do not hang on the prices.
EbayBrowseMarketSnapshot marketSnapshotWithoutPrices(const MarketSnapshotRun& run, MarketSnapshotMerge& merge,
                                                     const EbayItemIDMatchResult& match)
{
    const int mergedCount = static_cast<int>(merge.unique.size());
    const SnapshotIdentityState& identity = run.identity;
    EbayBrowseMarketSnapshot snapshot;
    snapshot.query = run.snapshotQuery;
    snapshot.epidSearchExecuted = !identity.resolvedEPID.empty();
    snapshot.keywordSearchExecuted = run.keywordSearch.has_value();
    snapshot.epidReturnedListingCount = run.epidSearch ? run.epidSearch->returnedCount : 0;
    snapshot.keywordReturnedListingCount = run.keywordSearch ? run.keywordSearch->returnedCount : 0;
    snapshot.epidKnownShippingListingCount = run.epidSearch ? run.epidSearch->knownShippingCount : 0;
    snapshot.keywordKnownShippingListingCount = run.keywordSearch ? run.keywordSearch->knownShippingCount : 0;
    snapshot.totalListingCount = mergedCount;
    snapshot.matchedItemID = match.itemID;
    snapshot.itemIDMatchConfidence = match.confidence;
    snapshot.resolvedEPID = identity.resolvedEPID;
    snapshot.epidLookupSource = identity.epidLookupSource;
    snapshot.epidListingCount = snapshot.epidKnownShippingListingCount;
    snapshot.keywordListingCount = snapshot.keywordKnownShippingListingCount;
    snapshot.mergedUniqueListingCount = mergedCount;
    snapshot.categoryEvidence = std::move(merge.evidence);
    snapshot.catalogFieldValuesByFieldName = identity.catalogFieldValues;
    snapshot.catalogFieldValuesSource = identity.catalogValuesSource;
    return snapshot;
}

/// No priced listing: the placeholder prices and the fallback note.
void setMarketSnapshotPlaceholderPrices(EbayBrowseMarketSnapshot& snapshot, const EbayItemIDMatchResult& match)
{
    const std::string zero = Analysis::formatNumericPrice(0.0);
    snapshot.analyzedListingCount = 0;
    snapshot.pricingRangeLow = snapshot.pricingRangeHigh = snapshot.medianPrice = zero;
    snapshot.suggestedListPrice = snapshot.quickSalePrice = snapshot.premiumPrice = zero;
    snapshot.suggestedPriceLow = snapshot.suggestedPriceHigh = zero;
    snapshot.freeShippingRate = "-";
    snapshot.dominantCondition = std::string(Analysis::unknownConditionLabel);
    snapshot.itemIDMatchNote =
        !match.itemID.empty()
            ? match.note
            : "No priced comps available after known-total and calculated-shipping fallback filtering.";
}

/// The price points of the robust sample of the priced listings.
void setMarketSnapshotPrices(EbayBrowseMarketSnapshot& snapshot, const std::vector<EbayComparableListing>& priced,
                             const EbayItemIDMatchResult& match)
{
    std::vector<double> prices;
    prices.reserve(priced.size());
    int freeShipping = 0;
    for (const auto& listing : priced) {
        prices.push_back(listing.itemPrice);
        freeShipping += listing.isFreeShipping ? 1 : 0;
    }
    std::sort(prices.begin(), prices.end());
    const auto sample = robustPricingSample(prices);
    const auto at = [&sample](double percentile) {
        return Analysis::formatNumericPrice(Analysis::percentileValue(sample, percentile));
    };
    snapshot.analyzedListingCount = static_cast<int>(priced.size());
    snapshot.pricingRangeLow = Analysis::formatNumericPrice(sample.front());
    snapshot.pricingRangeHigh = Analysis::formatNumericPrice(sample.back());
    snapshot.medianPrice = at(0.50);
    snapshot.suggestedListPrice = at(0.60);
    snapshot.quickSalePrice = at(0.30);
    snapshot.premiumPrice = at(0.85);
    snapshot.suggestedPriceLow = snapshot.quickSalePrice;
    snapshot.suggestedPriceHigh = snapshot.premiumPrice;
    snapshot.freeShippingRate = Analysis::percentText(freeShipping, static_cast<int>(priced.size()));
    snapshot.dominantCondition = Analysis::dominantConditionLabel(priced);
    snapshot.itemIDMatchNote = match.note;
    snapshot.pricingCompListings = Analysis::pricingCompSnapshots(priced);
}

} // namespace

EbayBrowseMarketSnapshot fetchUSBuyItNowMarketSnapshot(const Request& request, const Dependencies& dependencies)
{
    MarketSnapshotRun run{.request = request, .dependencies = dependencies};
    prepareMarketSnapshotTerms(run);
    resolveMarketSnapshotTokens(run);
    resolveMarketSnapshotEPIDByIdentifier(run);
    resolveMarketSnapshotEPIDByCatalogTerm(run);
    runMarketSnapshotSearches(run);

    MarketSnapshotMerge merge = mergedMarketSnapshotSearches(run);
    const EbayItemIDMatchResult match = matchedMarketSnapshotListing(run, merge);
    const std::vector<EbayComparableListing> priced = pricedMarketSnapshotListings(merge);
    EbayBrowseMarketSnapshot snapshot = marketSnapshotWithoutPrices(run, merge, match);
    if (priced.empty()) {
        setMarketSnapshotPlaceholderPrices(snapshot, match);
    } else {
        setMarketSnapshotPrices(snapshot, priced, match);
    }
    return snapshot;
}

} // namespace quendral::EbayMarketSnapshotCoordinator
