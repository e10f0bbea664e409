#include "QuendralWorkflowCore/MarketComparables/EbayMarketSnapshotCoordinator.h"

#include <gtest/gtest.h>

#include <map>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthTransportCoordinator.h"
#include "support/FakeEbayBrowseCatalog.h"

namespace quendral {
namespace {

namespace Snapshot = EbayMarketSnapshotCoordinator;
namespace Transport = EbayBrowseTransportCoordinator;
using Price = EbayBrowseItemSummary::EbayBrowsePrice;
using Shipping = EbayBrowseItemSummary::EbayBrowseShippingOption;

constexpr const char* falconUPC = "673419267557";

EbayBrowseItemSummary offer(std::string id, std::string price,
                            std::vector<Shipping> shipping = {{"FREE", std::nullopt}})
{
    EbayBrowseItemSummary summary;
    summary.itemId = id;
    summary.title = "LEGO Millennium Falcon " + id;
    summary.price = Price{std::move(price), "USD"};
    summary.shippingOptions = std::move(shipping);
    summary.condition = "New";
    summary.conditionId = "1000";
    summary.leafCategoryIDs = {"19006"};
    return summary;
}

std::vector<EbayBrowseItemSummary> offers(const std::string& prefix, std::vector<std::string> prices)
{
    std::vector<EbayBrowseItemSummary> summaries;
    for (std::size_t i = 0; i < prices.size(); ++i) summaries.push_back(offer(prefix + std::to_string(i), prices[i]));
    return summaries;
}

/// Dependencies that answer from scripts and write down every call.
struct SnapshotFakes {
    std::vector<std::string> calls;
    bool userTokenFails = false;
    std::map<std::string, EbayCatalogFieldResolution> catalog;         // query -> resolution
    std::map<std::string, Transport::BrowseEPIDResolution> browseEPID; // query -> resolution
    std::vector<std::vector<EbayBrowseItemSummary>> searches;          // answers in order
    std::vector<Transport::BrowseSearchRequest> searchRequests;
    std::optional<OpenAIItemIdentifierError> searchFailure; // thrown by the search after the answers

    Snapshot::Dependencies dependencies()
    {
        Snapshot::Dependencies deps;
        deps.resolveApplicationAccessToken = [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials& c) {
            calls.push_back("app-token " + c.clientID);
            return std::string("app");
        };
        deps.resolveUserAccessToken = [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials&) {
            calls.push_back("user-token");
            if (userTokenFails) throw OpenAIItemIdentifierError::missingEbayUserOAuthCredentials();
            return std::string("user");
        };
        deps.resolveFirstCatalogEPID = [this](const std::string& query, EbayEnvironment,
                                              const std::string& token) -> std::optional<EbayCatalogFieldResolution> {
            calls.push_back("catalog " + query + " " + token);
            if (auto found = catalog.find(query); found != catalog.end()) return found->second;
            return std::nullopt;
        };
        deps.resolveFirstBrowseEPID =
            [this](const std::string& query, EbayEnvironment,
                   const std::string& token) -> std::optional<Transport::BrowseEPIDResolution> {
            calls.push_back("browse-epid " + query + " " + token);
            if (auto found = browseEPID.find(query); found != browseEPID.end()) return found->second;
            return std::nullopt;
        };
        deps.fetchBrowseSearchResponse = [this](const Transport::BrowseSearchRequest& request, EbayEnvironment,
                                                const std::string& token) {
            calls.push_back("search " + request.query + " " + token);
            searchRequests.push_back(request);
            if (searchRequests.size() > searches.size()) {
                if (searchFailure) throw *searchFailure;
                return EbayBrowseSearchResponse{};
            }
            return EbayBrowseSearchResponse{0, searches[searchRequests.size() - 1]};
        };
        return deps;
    }
};

Snapshot::Request falconRequest()
{
    Snapshot::Request request;
    request.targetTitleSuggestion = "LEGO Millennium Falcon";
    request.targetItemName = "LEGO set";
    request.modelConfidenceHint = "high";
    request.credentials.clientID = "app-id";
    return request;
}

TEST(EbayMarketSnapshotCoordinatorTest, RobustPricingSampleCases)
{
    struct Case {
        const char* name;
        std::vector<double> prices;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"fewer than six", {1, 2, 3, 4, 500}, {1, 2, 3, 4, 500}},
        // Q1 11.25, Q3 15.75: fences 4.5 and 22.5 keep seven.
        {"ten with seven inside", {1, 10, 11, 12, 13, 14, 15, 16, 100, 200}, {10, 11, 12, 13, 14, 15, 16}},
        {"no spread", {5, 5, 5, 5, 5, 5, 90}, {5, 5, 5, 5, 5, 5, 90}},
        // Q1 4, Q3 6: the fences 1 and 9 are kept, 0 and 10 are not.
        {"on the fences", {1, 4, 4, 5, 6, 6, 9}, {1, 4, 4, 5, 6, 6, 9}},
        {"past the fences", {0, 4, 4, 5, 6, 6, 10}, {4, 4, 5, 6, 6}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Snapshot::robustPricingSample(c.prices), c.expected) << c.name;
}

TEST(EbayMarketSnapshotCoordinatorTest, EnoughEPIDPricesNeedNoKeywordSearch)
{
    SnapshotFakes fakes;
    fakes.catalog[falconUPC] = {"2254553614", {{"Brand", "LEGO"}}, "catalog_search_query"};
    auto epidListings = offers("e", {"10", "20", "30", "40", "50"});
    epidListings[1].shippingOptions = {{"FIXED", Price{"0.00", "USD"}}};
    epidListings[2].shippingOptions = {{"FIXED", Price{"5.00", "USD"}}};
    epidListings[2].price->value = "25";
    epidListings[4].gtinValues = {falconUPC};
    fakes.searches = {epidListings};

    auto request = falconRequest();
    request.searchTerm = " lego falcon ";
    request.targetIdentifier = "UPC " + std::string(falconUPC);
    request.targetIdentifierType = "upc";
    request.browseSearchConfiguration.additionalFilters = {"conditionIds:{1000}"};
    request.browseSearchConfiguration.categoryIDs = {"19006"};
    const auto snapshot = Snapshot::fetchUSBuyItNowMarketSnapshot(request, fakes.dependencies());

    EXPECT_EQ(fakes.calls,
              (std::vector<std::string>{"app-token app-id", "user-token", std::string("catalog ") + falconUPC + " user",
                                        "search lego falcon app"}));
    ASSERT_EQ(fakes.searchRequests.size(), 1u);
    EXPECT_EQ(fakes.searchRequests[0].additionalFilters,
              (std::vector<std::string>{"epid:{2254553614}", "conditionIds:{1000}"}));
    EXPECT_EQ(fakes.searchRequests[0].categoryIDs, std::vector<std::string>{"19006"});

    EXPECT_EQ(snapshot.query, "lego falcon");
    EXPECT_TRUE(snapshot.epidSearchExecuted);
    EXPECT_FALSE(snapshot.keywordSearchExecuted);
    EXPECT_EQ(snapshot.epidReturnedListingCount, 5);
    EXPECT_EQ(snapshot.epidKnownShippingListingCount, 5);
    EXPECT_EQ(snapshot.keywordReturnedListingCount, 0);
    EXPECT_EQ(snapshot.totalListingCount, 5);
    EXPECT_EQ(snapshot.analyzedListingCount, 5);
    // Prices 10, 20, 30 (25 + 5), 40, 50: percentiles by linear interpolation.
    EXPECT_EQ(snapshot.pricingRangeLow, "10.00");
    EXPECT_EQ(snapshot.pricingRangeHigh, "50.00");
    EXPECT_EQ(snapshot.quickSalePrice, "22.00");
    EXPECT_EQ(snapshot.suggestedPriceLow, "22.00");
    EXPECT_EQ(snapshot.medianPrice, "30.00");
    EXPECT_EQ(snapshot.suggestedListPrice, "34.00");
    EXPECT_EQ(snapshot.premiumPrice, "44.00");
    EXPECT_EQ(snapshot.suggestedPriceHigh, "44.00");
    EXPECT_EQ(snapshot.freeShippingRate, "80%");
    EXPECT_EQ(snapshot.dominantCondition, "New");
    EXPECT_EQ(snapshot.resolvedEPID, "2254553614");
    EXPECT_EQ(snapshot.epidLookupSource, "identifier");
    EXPECT_EQ(snapshot.catalogFieldValuesSource, "identifier_catalog_search");
    EXPECT_EQ(snapshot.catalogFieldValuesByFieldName, (std::map<std::string, std::string>{{"Brand", "LEGO"}}));
    // The EPID search's listings are searched for the barcode.
    EXPECT_EQ(snapshot.matchedItemID, "e4");
    EXPECT_EQ(snapshot.itemIDMatchConfidence, "High");
    EXPECT_EQ(snapshot.itemIDMatchNote, "High-confidence match via UPC.");
    ASSERT_EQ(snapshot.pricingCompListings.size(), 5u);
    EXPECT_EQ(snapshot.pricingCompListings[2],
              (EbayPricingCompSnapshot{"e2", "LEGO Millennium Falcon e2", "30.00", "epid", "known_total"}));
    EXPECT_EQ(snapshot.categoryEvidence, (std::vector<EbayCategoryEvidence>{{"19006", 5, 0, 10.0}}));
    EXPECT_EQ(snapshot.epidListingCount, 5);
    EXPECT_EQ(snapshot.mergedUniqueListingCount, 5);
}

TEST(EbayMarketSnapshotCoordinatorTest, FewEPIDPricesAddAKeywordSearchAndMergeOnce)
{
    SnapshotFakes fakes;
    fakes.userTokenFails = true;
    fakes.browseEPID["falcon 75192"] = {"2254553614", offers("lookup", {"1"})};
    auto epidListings = offers("shared", {"100", "110", "120", "130"});
    auto keywordListings = offers("k", {"105", "115"});
    keywordListings.push_back(epidListings[0]); // found by both searches
    keywordListings.push_back(offer("used", "90"));
    keywordListings.back().conditionId = "3000"; // not eligible under the condition filter
    fakes.searches = {epidListings, keywordListings};

    auto request = falconRequest();
    request.searchTerm = "lego falcon";
    request.catalogSearchTerm = "falcon 75192";
    request.browseSearchConfiguration.additionalFilters = {"conditionIds:{1000}"};
    const auto snapshot = Snapshot::fetchUSBuyItNowMarketSnapshot(request, fakes.dependencies());

    EXPECT_EQ(fakes.calls, (std::vector<std::string>{"app-token app-id", "user-token", "browse-epid falcon 75192 app",
                                                     "search lego falcon app", "search lego falcon app"}));
    EXPECT_EQ(fakes.searchRequests[1].additionalFilters, std::vector<std::string>{"conditionIds:{1000}"});
    EXPECT_EQ(snapshot.epidLookupSource, "catalog_search_browse");
    EXPECT_EQ(snapshot.catalogFieldValuesSource, "");
    EXPECT_TRUE(snapshot.keywordSearchExecuted);
    EXPECT_EQ(snapshot.query, "lego falcon");
    EXPECT_EQ(snapshot.epidReturnedListingCount, 4);
    EXPECT_EQ(snapshot.keywordReturnedListingCount, 3);
    EXPECT_EQ(snapshot.keywordKnownShippingListingCount, 3);
    EXPECT_EQ(snapshot.keywordListingCount, 3);
    EXPECT_EQ(snapshot.totalListingCount, 6);
    EXPECT_EQ(snapshot.analyzedListingCount, 6);
    const auto& comps = snapshot.pricingCompListings;
    ASSERT_EQ(comps.size(), 6u);
    EXPECT_EQ(comps[0].itemID, "shared0");
    EXPECT_EQ(comps[0].source, "epid"); // the EPID search found it first
    EXPECT_EQ(comps[4].source, "keyword");
    EXPECT_EQ(snapshot.categoryEvidence, (std::vector<EbayCategoryEvidence>{{"19006", 4, 3, 11.0}}));
}

TEST(EbayMarketSnapshotCoordinatorTest, CatalogTermAloneSearchesByEPIDOnly)
{
    SnapshotFakes fakes;
    fakes.userTokenFails = true;
    fakes.browseEPID["falcon"] = {"2254553614", {}};
    fakes.searches = {offers("e", {"20"})};
    auto request = falconRequest();
    request.catalogSearchTerm = " falcon ";
    const auto snapshot = Snapshot::fetchUSBuyItNowMarketSnapshot(request, fakes.dependencies());
    EXPECT_EQ(fakes.calls.back(), "search falcon app");
    EXPECT_EQ(fakes.searchRequests.size(), 1u); // one price, but no keyword query to search with
    EXPECT_FALSE(snapshot.keywordSearchExecuted);
    EXPECT_EQ(snapshot.query, "falcon");
    EXPECT_EQ(snapshot.medianPrice, "20.00");
}

TEST(EbayMarketSnapshotCoordinatorTest, IdentifierLookupWithoutEPIDFallsBackToKeywords)
{
    SnapshotFakes fakes;
    fakes.userTokenFails = true;
    auto lookupListings = offers("lookup", {"80"});
    lookupListings[0].gtinValues = {falconUPC};
    fakes.browseEPID[falconUPC] = {"", lookupListings};
    // Only calculated shipping: priced by the bare item price.
    fakes.searches = {
        {offer("calc", "70", {{"CALCULATED", std::nullopt}}), offer("lookup0", "80", {{"CALCULATED", std::nullopt}})}};

    auto request = falconRequest();
    request.searchTerm = "lego falcon";
    request.catalogSearchTerm = "falcon box";
    request.targetIdentifier = falconUPC;
    request.targetIdentifierType = "UPC";
    const auto snapshot = Snapshot::fetchUSBuyItNowMarketSnapshot(request, fakes.dependencies());

    EXPECT_EQ(fakes.calls, (std::vector<std::string>{
                               "app-token app-id", "user-token", std::string("browse-epid ") + falconUPC + " app",
                               "browse-epid falcon box app", std::string("search ") + falconUPC + " app"}));
    EXPECT_EQ(snapshot.epidLookupSource, "identifier_browse");
    EXPECT_EQ(snapshot.resolvedEPID, "");
    EXPECT_FALSE(snapshot.epidSearchExecuted);
    EXPECT_EQ(snapshot.query, falconUPC);
    EXPECT_EQ(snapshot.keywordKnownShippingListingCount, 0);
    EXPECT_EQ(snapshot.matchedItemID, "lookup0"); // from the identifier lookup's listings
    EXPECT_EQ(snapshot.analyzedListingCount, 2);
    EXPECT_EQ(snapshot.pricingRangeLow, "70.00");
    EXPECT_EQ(snapshot.freeShippingRate, "0%");
    EXPECT_EQ(snapshot.pricingCompListings.at(0).pricingBasis, "calculated_shipping");
    EXPECT_EQ(snapshot.pricingCompListings.at(0).source, "keyword");
}

TEST(EbayMarketSnapshotCoordinatorTest, NoUsablePriceGivesThePlaceholders)
{
    SnapshotFakes fakes;
    auto unpriced = offer("x", "0");
    auto foreign = offer("y", "12", {{"FIXED", Price{"3.00", "EUR"}}});
    fakes.searches = {{unpriced, foreign}};
    auto request = falconRequest();
    request.searchTerm = "falcon";
    request.modelConfidenceHint = "medium";
    const auto snapshot = Snapshot::fetchUSBuyItNowMarketSnapshot(request, fakes.dependencies());
    EXPECT_EQ(snapshot.analyzedListingCount, 0);
    EXPECT_EQ(snapshot.totalListingCount, 2);
    for (const auto* price : {&snapshot.pricingRangeLow, &snapshot.pricingRangeHigh, &snapshot.medianPrice,
                              &snapshot.suggestedListPrice, &snapshot.quickSalePrice, &snapshot.premiumPrice,
                              &snapshot.suggestedPriceLow, &snapshot.suggestedPriceHigh}) {
        EXPECT_EQ(*price, "0.00");
    }
    EXPECT_EQ(snapshot.freeShippingRate, "-");
    EXPECT_EQ(snapshot.dominantCondition, "Unknown");
    EXPECT_TRUE(snapshot.pricingCompListings.empty());
    EXPECT_EQ(snapshot.itemIDMatchConfidence, "Medium");
    EXPECT_EQ(snapshot.itemIDMatchNote,
              "No priced comps available after known-total and calculated-shipping fallback filtering.");
}

TEST(EbayMarketSnapshotCoordinatorTest, FailuresEndTheSnapshot)
{
    {
        SnapshotFakes fakes;
        const auto request = falconRequest();
        try {
            Snapshot::fetchUSBuyItNowMarketSnapshot(request, fakes.dependencies());
            ADD_FAILURE() << "empty inputs were searched";
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.statusCode(), -1);
            EXPECT_EQ(error.message(), "eBay search term, catalog search term, and identifier are empty.");
        }
        EXPECT_TRUE(fakes.calls.empty());
    }
    {
        // A failing keyword search after a successful EPID search fails the whole operation.
        SnapshotFakes fakes;
        fakes.catalog["falcon"] = {"2254553614", {}, "catalog_search_query"};
        fakes.searches = {offers("e", {"10"})};
        fakes.searchFailure = OpenAIItemIdentifierError::requestFailed(429,
                                                                       "eBay browse request failed: Too many requests");
        auto request = falconRequest();
        request.searchTerm = "falcon";
        request.catalogSearchTerm = "falcon";
        try {
            Snapshot::fetchUSBuyItNowMarketSnapshot(request, fakes.dependencies());
            ADD_FAILURE() << "the failed search was ignored";
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.statusCode(), 429);
        }
        EXPECT_EQ(fakes.searchRequests.size(), 2u);
    }
    {
        // The application token's failure is passed on before any lookup.
        SnapshotFakes fakes;
        auto deps = fakes.dependencies();
        deps.resolveApplicationAccessToken = [](EbayEnvironment,
                                                const EbayOAuthEnvironmentCredentials&) -> std::string {
            throw OpenAIItemIdentifierError::missingEbayApplicationCredentials();
        };
        auto request = falconRequest();
        request.searchTerm = "falcon";
        try {
            Snapshot::fetchUSBuyItNowMarketSnapshot(request, deps);
            ADD_FAILURE() << "searched without a token";
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::missingEbayApplicationCredentials);
        }
        EXPECT_TRUE(fakes.calls.empty());
    }
    {
        // Stopping while the user token is resolved is not read as "no user token".
        SnapshotFakes fakes;
        auto deps = fakes.dependencies();
        deps.resolveUserAccessToken = [](EbayEnvironment, const EbayOAuthEnvironmentCredentials&) -> std::string {
            throw CancellationError();
        };
        auto request = falconRequest();
        request.searchTerm = "falcon";
        EXPECT_THROW(Snapshot::fetchUSBuyItNowMarketSnapshot(request, deps), CancellationError);
        EXPECT_EQ(fakes.calls, std::vector<std::string>{"app-token app-id"});
    }
}

TEST(EbayMarketSnapshotCoordinatorTest, BoundToTheRealLookupsAgainstTheFakeEbay)
{
    FakeEbayService ebay;
    ebay.setDeveloperKeys({"app-id", "cert-id", "RuName"});
    FakeEbayBrowseCatalog browse(ebay);
    browse.addProduct({.epid = "2254553614",
                       .title = "LEGO Star Wars Millennium Falcon 75192",
                       .brand = "LEGO",
                       .gtins = {falconUPC}});
    const std::vector<std::string> prices = {"649.99", "679.00", "700.00", "720.00", "745.50", "2500.00"};
    for (std::size_t i = 0; i < prices.size(); ++i) {
        browse.addListing({.itemId = "v1|1100" + std::to_string(i) + "|0",
                           .title = "LEGO Star Wars Millennium Falcon 75192 UCS",
                           .price = prices[i],
                           .conditionId = "1000",
                           .condition = "New",
                           .shippingCostType = i % 2 == 0 ? "FREE" : "FIXED",
                           .shippingCost = "20.00",
                           .epid = "2254553614",
                           .categoryId = "19006",
                           .gtins = {falconUPC}});
    }
    browse.addListing({.itemId = "v1|2200|0", .title = "LEGO Millennium Falcon 7965", .price = "150.00"});

    const auto addresses = EbayServiceAddresses::allAt(ebay.origin());
    auto transport = Transport::Dependencies::live();
    transport.addresses = addresses;
    EbayTokenResolutionCoordinator::Dependencies tokens;
    tokens.fetchApplicationAccessToken = [addresses](EbayEnvironment environment,
                                                     const EbayOAuthEnvironmentCredentials& c) {
        return EbayOAuthTransportCoordinator::fetchApplicationAccessToken(
            environment, c, {.httpClient = defaultHttpClient(), .cancellation = {}, .addresses = addresses});
    };
    auto request = falconRequest();
    request.searchTerm = "lego millennium falcon";
    request.targetIdentifier = falconUPC;
    request.targetIdentifierType = "UPC";
    request.credentials.clientSecret = "cert-id";
    request.credentials.accessToken = "v^1.1#stored-user-token";
    const auto snapshot = Snapshot::fetchUSBuyItNowMarketSnapshot(
        request, Snapshot::makeDependencies("EBAY_US", transport, tokens));

    EXPECT_EQ(snapshot.resolvedEPID, "2254553614");
    EXPECT_EQ(snapshot.epidLookupSource, "identifier");
    EXPECT_EQ(snapshot.catalogFieldValuesByFieldName.at("Brand"), "LEGO");
    EXPECT_FALSE(snapshot.keywordSearchExecuted);
    EXPECT_EQ(snapshot.epidReturnedListingCount, 6);
    EXPECT_EQ(snapshot.analyzedListingCount, 5); // 2500 is an outlier
    EXPECT_EQ(snapshot.pricingRangeLow, "649.99");
    EXPECT_EQ(snapshot.pricingRangeHigh, "745.50");
    EXPECT_EQ(snapshot.itemIDMatchNote, "Multiple listings share this identifier; no unique high-confidence item ID.");

    const auto catalogSearch = ebay.requests(FakeEbayBrowseCatalog::productSearchPath);
    ASSERT_EQ(catalogSearch.size(), 1u);
    EXPECT_EQ(catalogSearch[0].header("Authorization"), "Bearer v^1.1#stored-user-token");
    const auto searches = ebay.requests(FakeEbayBrowseCatalog::searchPath);
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0].queryValue("filter"),
              "buyingOptions:{FIXED_PRICE},itemLocationCountry:US,deliveryCountry:US,epid:{2254553614}");
    EXPECT_NE(searches[0].header("Authorization"), "Bearer v^1.1#stored-user-token");
}

} // namespace
} // namespace quendral
