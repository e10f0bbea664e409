#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderMarketPricingCoordinator.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quendral {
namespace {

using namespace DraftBuilderMarketPricingCoordinator;
using Lines = std::vector<std::string>;

EbayBrowseMarketSnapshot pricedSnapshot(int priced)
{
    EbayBrowseMarketSnapshot snapshot = EbayBrowseMarketSnapshot::empty("lego 10497");
    snapshot.keywordSearchExecuted = true;
    snapshot.totalListingCount = 40;
    snapshot.analyzedListingCount = priced;
    snapshot.medianPrice = "18.50";
    snapshot.suggestedListPrice = "21.00";
    snapshot.quickSalePrice = "15.00";
    snapshot.premiumPrice = "30.00";
    snapshot.suggestedPriceLow = "15.00";
    snapshot.suggestedPriceHigh = "30.00";
    snapshot.epidKnownShippingListingCount = 7;
    snapshot.keywordKnownShippingListingCount = 33;
    snapshot.epidListingCount = 7;
    snapshot.keywordListingCount = 33;
    snapshot.mergedUniqueListingCount = 40;
    return snapshot;
}

struct PricingFixture {
    Lines log;
    Lines endpoints;
    int fetches = 0;
    std::function<EbayBrowseMarketSnapshot()> fetchOutcome = [] { return pricedSnapshot(12); };
    std::function<std::string(const std::string&)> sanitizer = [](const std::string& text) { return text; };

    Response run(Request request, PricingConfiguration configuration)
    {
        const Dependencies dependencies{.fetchMarketSnapshot =
                                            [this](const Request&, const PricingConfiguration&) {
                                                ++fetches;
                                                return fetchOutcome();
                                            },
                                        .now = [] { return date::fromUnixSeconds(1.8e9); }};
        const LogClosures closures{
            .appendLog = [this](const std::string& line) { log.push_back(line); },
            .sanitizeMessage = sanitizer,
            .logEndpointStart =
                [this](const std::string&, const std::string& method, const std::string& path) {
                    endpoints.push_back("start " + method + " " + path);
                },
            .logEndpointSuccess =
                [this](const std::string&, const std::string& method, const std::string& path,
                       std::optional<int> code) {
                    endpoints.push_back("success " + method + " " + path + " " + std::to_string(code.value_or(-1)));
                },
            .logEndpointSkipped =
                [this](const std::string&, const std::string& method, const std::string& path,
                       const std::string& reason) {
                    endpoints.push_back("skipped " + method + " " + path + " " + reason);
                },
            .logEndpointFailure =
                [this](const std::string&, const std::string& method, const std::string& path, const std::exception&) {
                    endpoints.push_back("failed " + method + " " + path);
                }};
        return resolve(Request::make(std::move(request)), configuration, dependencies, closures);
    }
};

PricingConfiguration workingConfiguration()
{
    return {.hasPricingCredentials = true, .shouldFetchApplicationToken = true, .canUseEbayPricing = true};
}

Request itemRequest(std::string fallback = "24.99")
{
    return {.searchTerm = "lego 10497",
            .fallbackShippingIncludedPrice = std::move(fallback),
            .initialDecisionTraceParts = {"identification=standard"}};
}

TEST(DraftBuilderMarketPricingCoordinatorTest, SkipsTakeTheFirstMatchingReasonAndFallBackToTheModelPrice)
{
    struct Case {
        bool stop;
        bool credentials;
        std::string error;
        std::string tracePart;
        std::string endpointReason;
    };
    const std::vector<Case> cases = {
        {true, false, "Skipped due stop request.", "market_lookup=skipped_stop_requested", "stop requested"},
        {false, false, "eBay pricing credentials not configured.", "market_lookup=skipped_missing_pricing_credentials",
         "missing pricing credentials"},
        {false, true, "eBay API key is not working.", "market_lookup=skipped_preflight_validation_failed",
         "preflight eBay key validation failed"},
    };
    for (const Case& item : cases) {
        PricingFixture fixture;
        Request request = itemRequest(" 24.99 ");
        request.stopRequested = item.stop;
        PricingConfiguration configuration = workingConfiguration();
        configuration.hasPricingCredentials = item.credentials;
        configuration.canUseEbayPricing = false;
        const Response response = fixture.run(request, configuration);
        SCOPED_TRACE(item.tracePart);
        EXPECT_EQ(fixture.fetches, 0);
        EXPECT_EQ(response.ebayMarketLookupError, item.error);
        EXPECT_EQ(response.ebaySuggestedListPrice, "24.99");
        EXPECT_EQ(response.ebayBrowseQueryUsed, "lego 10497");
        EXPECT_FALSE(response.ebayListingCount.has_value());
        EXPECT_EQ(response.ebayDecisionTraceParts,
                  (Lines{"identification=standard", item.tracePart,
                         "pricing_fallback=llm_shipping_included_estimate_market_lookup_unavailable"}));
        ASSERT_EQ(fixture.endpoints.size(), 2u);
        EXPECT_EQ(fixture.endpoints[0], "skipped POST /identity/v1/oauth2/token " + item.endpointReason);
        EXPECT_EQ(fixture.log.back(),
                  "Fallback Suggested List Price (shipping included): 24.99 (applied: eBay market lookup unavailable)");
    }
    PricingFixture stopped;
    Request request = itemRequest();
    request.stopRequested = true;
    EXPECT_EQ(stopped.run(request, workingConfiguration()).ebayItemIDMatchNote, "Skipped due stop request.");
}

TEST(DraftBuilderMarketPricingCoordinatorTest, SkippedLookupWithoutFallbackPriceKeepsZeroAndAddsNoFallbackPart)
{
    PricingFixture fixture;
    const Response response = fixture.run(itemRequest("  "), {});
    // A lookup that found nothing answers the six prices as "no price", the
    // form the row result stores.
    for (const std::string* price :
         {&response.ebaySuggestedPriceLow, &response.ebaySuggestedPriceHigh, &response.ebayMedianPrice,
          &response.ebaySuggestedListPrice, &response.ebayQuickSalePrice, &response.ebayPremiumPrice}) {
        EXPECT_EQ(*price, "0.00");
    }
    EXPECT_EQ(response.ebayDecisionTraceParts.back(), "market_lookup=skipped_missing_pricing_credentials");
    EXPECT_EQ(fixture.log,
              (Lines{"eBay Browse Query: lego 10497", "eBay Browse Lookup: SKIPPED (missing pricing credentials)"}));
}

TEST(DraftBuilderMarketPricingCoordinatorTest, SnapshotFillsTheResponseTraceLinesAndEndpoints)
{
    PricingFixture fixture;
    fixture.fetchOutcome = [] {
        EbayBrowseMarketSnapshot snapshot = pricedSnapshot(12);
        snapshot.resolvedEPID = "2254";
        snapshot.epidLookupSource = "identifier_browse";
        for (int index = 0; index < 8; ++index) {
            snapshot.categoryEvidence.push_back({"C" + std::to_string(index), 1, 1, index == 0 ? 3.0 : 2.5});
        }
        return snapshot;
    };
    PricingConfiguration configuration = workingConfiguration();
    configuration.environment = EbayEnvironment::sandbox;
    const Response response = fixture.run(itemRequest(), configuration);

    EXPECT_EQ(response.ebaySuggestedListPrice, "21.00");
    EXPECT_EQ(response.ebayListingCount, 40);
    EXPECT_EQ(response.ebayEPIDListingCount, 7);
    EXPECT_TRUE(response.ebayMarketLastCheckedAt.has_value());
    ASSERT_TRUE(response.marketSnapshotForCategorySelection.has_value());
    EXPECT_EQ(response.ebayCategoryEvidenceSummary, "C0:3.0 | C1:2.5 | C2:2.5 | C3:2.5 | C4:2.5 | C5:2.5");
    EXPECT_EQ(
        response.ebayDecisionTraceParts,
        (Lines{"identification=standard", "resolved_epid=2254@identifier_browse",
               "listing_counts(epid=7,keyword=33,unique=40,priced=12)",
               "category_evidence=C0:3.0 | C1:2.5 | C2:2.5 | C3:2.5 | C4:2.5 | C5:2.5", "market_data_env=sandbox"}));
    EXPECT_EQ(
        fixture.endpoints,
        (Lines{"start POST /identity/v1/oauth2/token", "start GET /buy/browse/v1/item_summary/search",
               "success POST /identity/v1/oauth2/token 200", "success GET /buy/browse/v1/item_summary/search 200"}));
    ASSERT_EQ(fixture.log.size(), 19u);
    EXPECT_EQ(fixture.log[11], "eBay Matched Item ID: (none)");
    EXPECT_EQ(fixture.log[16], "eBay EPID Listings Used: 7");
}

TEST(DraftBuilderMarketPricingCoordinatorTest, PricedCountDecidesBetweenMarketPriceSparseMedianAndFallback)
{
    struct Case {
        int minimum;
        int priced;
        std::string median;
        std::string price;
        std::string lastPart;
    };
    const std::vector<Case> cases = {
        {5, 0, "18.50", "24.99", "pricing_fallback=llm_shipping_included_estimate_no_priced_comps"},
        {5, 4, "18.50", "24.99", "pricing_fallback=llm_shipping_included_estimate_insufficient_priced_comps"},
        {5, 5, "18.50", "21.00", "listing_counts(epid=7,keyword=33,unique=40,priced=5)"},
        {3, 3, "18.50", "18.50", "pricing_sparse_condition_median=3"},
        {3, 4, "18.50", "18.50", "pricing_sparse_condition_median=4"},
        {3, 2, "18.50", "24.99", "pricing_fallback=llm_shipping_included_estimate_insufficient_priced_comps"},
        {3, 3, "0.00", "24.99", "pricing_fallback=llm_shipping_included_estimate_insufficient_priced_comps"},
        {0, 2, "18.50", "18.50", "pricing_sparse_condition_median=2"}, // a minimum of 0 reads as 2
    };
    for (const Case& item : cases) {
        PricingFixture fixture;
        fixture.fetchOutcome = [&item] {
            EbayBrowseMarketSnapshot snapshot = pricedSnapshot(item.priced);
            snapshot.medianPrice = item.median;
            return snapshot;
        };
        Request request = itemRequest();
        request.minimumComparableCountForMarketPrice = item.minimum;
        const Response response = fixture.run(request, workingConfiguration());
        SCOPED_TRACE(item.lastPart);
        EXPECT_EQ(response.ebaySuggestedListPrice, item.price);
        EXPECT_EQ(response.ebayDecisionTraceParts.back(), item.lastPart);
    }
    EXPECT_EQ(Request::make({.minimumComparableCountForMarketPrice = 1}).minimumComparableCountForMarketPrice, 2);
}

TEST(DraftBuilderMarketPricingCoordinatorTest, FailedLookupReportsTheSanitisedErrorAndTheTokenFailure)
{
    PricingFixture fixture;
    fixture.fetchOutcome = []() -> EbayBrowseMarketSnapshot {
        throw std::runtime_error("OAuth TOKEN REQUEST FAILED for secret-123");
    };
    fixture.sanitizer = [](const std::string& text) { return text.substr(0, text.find(" for ")); };
    const Response response = fixture.run(itemRequest(), workingConfiguration());
    EXPECT_EQ(response.ebayMarketLookupError, "OAuth TOKEN REQUEST FAILED");
    EXPECT_EQ(response.ebaySuggestedListPrice, "24.99");
    EXPECT_EQ(fixture.endpoints,
              (Lines{"start POST /identity/v1/oauth2/token", "start GET /buy/browse/v1/item_summary/search",
                     "failed POST /identity/v1/oauth2/token",
                     "skipped GET /buy/browse/v1/item_summary/search blocked by token request failure"}));
    EXPECT_EQ(fixture.log[2], "eBay Browse Error: OAuth TOKEN REQUEST FAILED");

    PricingFixture other;
    other.fetchOutcome = []() -> EbayBrowseMarketSnapshot { throw std::runtime_error("HTTP 500"); };
    PricingConfiguration noToken = workingConfiguration();
    noToken.shouldFetchApplicationToken = false;
    noToken.tokenCallSkipReason = "user token";
    other.run(itemRequest(), noToken);
    EXPECT_EQ(other.endpoints,
              (Lines{"skipped POST /identity/v1/oauth2/token user token",
                     "start GET /buy/browse/v1/item_summary/search", "failed GET /buy/browse/v1/item_summary/search"}));
}

TEST(DraftBuilderMarketPricingCoordinatorTest, FailureWithBlankSanitisedErrorStaysVisibleAndUsesTheModelPrice)
{
    PricingFixture fixture;
    fixture.fetchOutcome = []() -> EbayBrowseMarketSnapshot { throw std::runtime_error("Bearer abc"); };
    fixture.sanitizer = [](const std::string&) { return std::string("  "); };
    const Response response = fixture.run(itemRequest(), workingConfiguration());
    EXPECT_EQ(response.ebayMarketLookupError, "eBay market lookup failed.");
    EXPECT_EQ(response.ebaySuggestedListPrice, "24.99");
    EXPECT_EQ(response.ebayDecisionTraceParts,
              (Lines{"identification=standard", "market_lookup=failed",
                     "pricing_fallback=llm_shipping_included_estimate_market_lookup_unavailable"}));
}

TEST(DraftBuilderMarketPricingCoordinatorTest, StoreFallbackRule)
{
    struct Case {
        SuggestedListPriceInputs inputs;
        SuggestedListPrice expected;
    };
    const std::vector<Case> cases = {
        {{"21.00", 10, 8, " ", ""}, {"21.00", std::nullopt}},
        {{"21.00", 10, 8, "9.99", " failed "}, {"9.99", RunPricingFallbackReason::marketLookupUnavailable}},
        {{"21.00", 10, std::nullopt, "9.99", ""}, {"9.99", RunPricingFallbackReason::noPricedEbayComps}},
        {{"21.00", 10, 4, "9.99", ""}, {"9.99", RunPricingFallbackReason::insufficientPricedEbayComps}},
        {{"21.00", 10, 5, "9.99", ""}, {"21.00", std::nullopt}},
        {{"21.00", std::nullopt, 3, "9.99", ""}, {"9.99", RunPricingFallbackReason::insufficientPricedEbayComps}},
        {{"21.00", std::nullopt, 0, "9.99", ""}, {"21.00", std::nullopt}},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(resolvedSuggestedListPrice(item.inputs), item.expected);
    }
}

TEST(DraftBuilderMarketPricingCoordinatorTest, PricingConfigurationResolvesItsMarketplace)
{
    EXPECT_EQ(PricingConfiguration::make({.marketplaceID = " ebay_gb "}).marketplaceID, "EBAY_GB");
    EXPECT_EQ(PricingConfiguration::make({.marketplaceID = "EBAY_XX"}).marketplaceID, "EBAY_US");
}

} // namespace
} // namespace quendral
