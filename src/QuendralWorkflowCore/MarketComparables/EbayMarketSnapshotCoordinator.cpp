#include "QuendralWorkflowCore/MarketComparables/EbayMarketSnapshotCoordinator.h"

#include <algorithm>
#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/CancellationFallback.h"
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

EbayBrowseMarketSnapshot fetchUSBuyItNowMarketSnapshot(const Request& request, const Dependencies& dependencies)
{
    const std::string searchTerm = text::trimmed(request.searchTerm);
    const std::string catalogTerm = text::trimmed(request.catalogSearchTerm);
    const std::string identifierType = LLMResponseParsingCoordinator::normalizedIdentifierType(
        request.targetIdentifierType);
    const std::string lookupIdentifier = LLMResponseParsingCoordinator::normalizedIdentifierForLookup(
        request.targetIdentifier, identifierType);
    if (searchTerm.empty() && catalogTerm.empty() && lookupIdentifier.empty()) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, "eBay search term, catalog search term, and identifier are empty.");
    }

    const EbayEnvironment environment = request.environment;
    const std::string applicationToken = dependencies.resolveApplicationAccessToken(environment, request.credentials);
    std::optional<std::string> userToken;
    try {
        userToken = dependencies.resolveUserAccessToken(environment, request.credentials);
    } catch (const std::exception&) {
        rethrowIfCancelled();
        // Without a user token the EPID is looked for through Browse instead.
    }

    SnapshotIdentityState identity;
    if (!lookupIdentifier.empty()) {
        std::optional<EbayCatalogFieldResolution> catalog;
        if (userToken) catalog = dependencies.resolveFirstCatalogEPID(lookupIdentifier, environment, *userToken);
        if (catalog) {
            identity = {"identifier_catalog_search",
                        std::move(catalog->fieldValuesByFieldName),
                        "identifier",
                        {},
                        std::move(catalog->resolvedEPID)};
        } else if (auto browse = dependencies.resolveFirstBrowseEPID(lookupIdentifier, environment, applicationToken)) {
            identity = {"", {}, "identifier_browse", std::move(browse->itemSummaries), std::move(browse->resolvedEPID)};
        }
    }
    if (identity.resolvedEPID.empty() && !catalogTerm.empty()) {
        std::optional<EbayCatalogFieldResolution> catalog;
        if (userToken) catalog = dependencies.resolveFirstCatalogEPID(catalogTerm, environment, *userToken);
        if (catalog) {
            identity.catalogValuesSource = "catalog_search_term";
            identity.catalogFieldValues = std::move(catalog->fieldValuesByFieldName);
            identity.epidLookupSource = "catalog_search_term";
            identity.resolvedEPID = std::move(catalog->resolvedEPID);
        } else if (auto browse = dependencies.resolveFirstBrowseEPID(catalogTerm, environment, applicationToken)) {
            identity.epidLookupSource = "catalog_search_browse";
            identity.epidItemSummaries = std::move(browse->itemSummaries);
            identity.resolvedEPID = std::move(browse->resolvedEPID);
        }
    }

    const auto& configuration = request.browseSearchConfiguration;
    const auto search = [&](EbayListingSource source, const std::string& query, std::vector<std::string> filters) {
        const auto response = dependencies.fetchBrowseSearchResponse(
            {.query = query, .additionalFilters = std::move(filters), .categoryIDs = configuration.categoryIDs},
            environment, applicationToken);
        SnapshotSearch outcome;
        outcome.result = {
            source, query,
            Analysis::listingsEligibleForRequestedConditions(response.itemSummaries, configuration.additionalFilters)};
        outcome.returnedCount = static_cast<int>(outcome.result.itemSummaries.size());
        outcome.knownShippingCount = static_cast<int>(
            Analysis::comparableListings(outcome.result.itemSummaries, PricingListingMode::knownTotalOnly).size());
        return outcome;
    };

    std::optional<SnapshotSearch> epidSearch;
    std::optional<SnapshotSearch> keywordSearch;
    std::string snapshotQuery;
    if (!identity.resolvedEPID.empty()) {
        const std::string epidQuery = firstNonEmptySnapshotText({&searchTerm, &catalogTerm, &lookupIdentifier});
        std::vector<std::string> filters = {"epid:{" + identity.resolvedEPID + "}"};
        filters.insert(filters.end(), configuration.additionalFilters.begin(), configuration.additionalFilters.end());
        epidSearch = search(EbayListingSource::epid, epidQuery, std::move(filters));
        const auto epidPriced = Analysis::normalizedPricingListings(
            Analysis::comparableListings(epidSearch->result.itemSummaries, PricingListingMode::knownTotalOnly));
        const std::string keywordQuery = lookupIdentifier.empty() ? searchTerm : lookupIdentifier;
        snapshotQuery = epidQuery;
        if (epidPriced.size() < minimumEPIDPricedListings && !keywordQuery.empty()) {
            keywordSearch = search(EbayListingSource::keyword, keywordQuery, configuration.additionalFilters);
            snapshotQuery = keywordQuery;
        }
    } else {
        const std::string keywordQuery = firstNonEmptySnapshotText({&lookupIdentifier, &searchTerm, &catalogTerm});
        keywordSearch = search(EbayListingSource::keyword, keywordQuery, configuration.additionalFilters);
        snapshotQuery = keywordQuery;
    }

    std::vector<EbayListingSearchResult> results;
    if (epidSearch) results.push_back(epidSearch->result);
    if (keywordSearch) results.push_back(keywordSearch->result);
    if (results.empty()) throw OpenAIItemIdentifierError::requestFailed(-1, "No listing searches were executed.");

    const auto unique = Analysis::deduplicatedItemSummaries(results);
    const int mergedCount = static_cast<int>(unique.size());
    auto evidence = Analysis::categoryEvidence(results);
    const auto sources = Analysis::primarySourceByListingKey(results);
    const auto knownTotal = Analysis::comparableListings(unique, PricingListingMode::knownTotalOnly, sources);

    const std::vector<EbayBrowseItemSummary> noSummaries;
    const std::vector<EbayBrowseItemSummary>& identifierResults = !identity.epidItemSummaries.empty()
                                                                      ? identity.epidItemSummaries
                                                                  : epidSearch ? epidSearch->result.itemSummaries
                                                                               : noSummaries;
    const auto match = EbayItemMatchingCoordinator::bestMatchedItemID(
        unique, identifierResults,
        {.targetTitleSuggestion = request.targetTitleSuggestion,
         .targetItemName = request.targetItemName,
         .targetIdentifier = lookupIdentifier,
         .targetIdentifierType = identifierType,
         .modelConfidenceHint = request.modelConfidenceHint});

    auto priced = Analysis::normalizedPricingListings(knownTotal);
    if (priced.size() < minimumEPIDPricedListings) {
        const auto calculated = Analysis::comparableListings(unique, PricingListingMode::calculatedShippingOnly,
                                                             sources);
        if (!calculated.empty()) {
            auto combined = knownTotal;
            combined.insert(combined.end(), calculated.begin(), calculated.end());
            priced = Analysis::normalizedPricingListings(combined);
        }
    }

    EbayBrowseMarketSnapshot snapshot;
    snapshot.query = snapshotQuery;
    snapshot.epidSearchExecuted = !identity.resolvedEPID.empty();
    snapshot.keywordSearchExecuted = keywordSearch.has_value();
    snapshot.epidReturnedListingCount = epidSearch ? epidSearch->returnedCount : 0;
    snapshot.keywordReturnedListingCount = keywordSearch ? keywordSearch->returnedCount : 0;
    snapshot.epidKnownShippingListingCount = epidSearch ? epidSearch->knownShippingCount : 0;
    snapshot.keywordKnownShippingListingCount = keywordSearch ? keywordSearch->knownShippingCount : 0;
    snapshot.totalListingCount = mergedCount;
    snapshot.matchedItemID = match.itemID;
    snapshot.itemIDMatchConfidence = match.confidence;
    snapshot.resolvedEPID = identity.resolvedEPID;
    snapshot.epidLookupSource = identity.epidLookupSource;
    snapshot.epidListingCount = snapshot.epidKnownShippingListingCount;
    snapshot.keywordListingCount = snapshot.keywordKnownShippingListingCount;
    snapshot.mergedUniqueListingCount = mergedCount;
    snapshot.categoryEvidence = std::move(evidence);
    snapshot.catalogFieldValuesByFieldName = identity.catalogFieldValues;
    snapshot.catalogFieldValuesSource = identity.catalogValuesSource;

    if (priced.empty()) {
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
        return snapshot;
    }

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
    return snapshot;
}

} // namespace quendral::EbayMarketSnapshotCoordinator
