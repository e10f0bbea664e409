#include "QuendralWorkflowCore/MarketComparables/EbayMarketAnalysisCoordinator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quendral {
namespace {

namespace Analysis = EbayMarketAnalysisCoordinator;
using Shipping = EbayBrowseItemSummary::EbayBrowseShippingOption;
using Price = EbayBrowseItemSummary::EbayBrowsePrice;

EbayBrowseItemSummary listing(std::optional<std::string> id, std::optional<std::string> price,
                              std::string currency = "USD", std::vector<Shipping> shipping = {{"FREE", std::nullopt}})
{
    EbayBrowseItemSummary summary;
    summary.itemId = std::move(id);
    summary.title = "Listing " + summary.itemId.value_or("?");
    if (price) summary.price = Price{*price, std::move(currency)};
    summary.shippingOptions = std::move(shipping);
    summary.condition = "Used";
    summary.conditionId = "3000";
    return summary;
}

EbayComparableListing comparable(double price, std::string currency = "USD", std::string condition = "Used")
{
    EbayComparableListing listing;
    listing.itemPrice = price;
    listing.currencyCode = std::move(currency);
    listing.condition = std::move(condition);
    return listing;
}

std::vector<double> pricesOf(const std::vector<EbayComparableListing>& listings)
{
    std::vector<double> prices;
    for (const auto& listing : listings) prices.push_back(listing.itemPrice);
    return prices;
}

TEST(EbayMarketAnalysisCoordinatorTest, ComparableTextFoldsAccentsAndSplitsAtPunctuation)
{
    EXPECT_EQ(Analysis::normalizedComparableString("Café Blend, 2-Pack"), "cafe blend 2 pack");
    EXPECT_EQ(Analysis::normalizedComparableString("  PSA-10 / Gem Mint!! "), "psa 10 gem mint");
    EXPECT_EQ(Analysis::normalizedComparableString("--"), "");
}

TEST(EbayMarketAnalysisCoordinatorTest, DedupKeysMergeOnlyTheSameListing)
{
    auto withID = listing(" v1|42|0 ", "10.00");
    EXPECT_EQ(Analysis::listingDedupKey(withID), "id:v1|42|0");

    EbayBrowseItemSummary a;
    a.title = "Café Blend, 2-Pack";
    a.price = Price{" 12.50 ", "USD"};
    a.condition = "Pre-Owned";
    EbayBrowseItemSummary b = a;
    b.title = "cafe BLEND 2 pack";
    b.price = Price{"12.50", "USD"};
    b.condition = "pre owned";
    EXPECT_EQ(Analysis::listingDedupKey(a), "composite:cafe blend 2 pack|12.50|pre owned");
    EXPECT_EQ(Analysis::listingDedupKey(a), Analysis::listingDedupKey(b));

    // Nothing to key on: a fresh key each time, so such listings never merge.
    const EbayBrowseItemSummary empty;
    EXPECT_NE(Analysis::listingDedupKey(empty), Analysis::listingDedupKey(empty));
    const auto unique = Analysis::deduplicatedItemSummaries(
        {{EbayListingSource::epid, "q", {empty, a}}, {EbayListingSource::keyword, "q", {empty, b}}});
    EXPECT_EQ(unique.size(), 3u);
}

TEST(EbayMarketAnalysisCoordinatorTest, ShippingGivesTheCheapestStatedTotal)
{
    struct Case {
        const char* name;
        std::vector<Shipping> options;
        EbayShippingPricingDetails expected;
    };
    const auto fixed = [](const char* cost, const char* currency = "USD") {
        return Shipping{"FIXED", Price{cost, currency}};
    };
    const Case cases[] = {
        {"no options", {}, {std::nullopt, false, false}},
        {"calculated only", {{"CALCULATED", Price{"9.99", "USD"}}}, {std::nullopt, false, true}},
        {"two fixed costs", {fixed("4.99"), fixed("3.50")}, {23.50, false, false}},
        {"cost in another currency", {fixed("5.00", "EUR")}, {std::nullopt, false, false}},
        {"free after calculated", {{" calculated ", std::nullopt}, {"FREE", std::nullopt}}, {20.0, true, true}},
        {"zero cost is free", {fixed("0.00")}, {20.0, true, false}},
        {"cost without currency", {fixed("2.00", "")}, {22.0, false, false}},
        {"lower-case currency", {fixed("2.00", " usd ")}, {22.0, false, false}},
        {"unreadable, negative or spaced costs",
         {fixed("abc"), fixed("-1"), fixed(" 1.00"), fixed("inf")},
         {std::nullopt, false, false}},
        {"type without cost", {{"FIXED", std::nullopt}}, {std::nullopt, false, false}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Analysis::shippingPricingDetails(20.0, "USD", c.options), c.expected) << c.name;
    }
}

TEST(EbayMarketAnalysisCoordinatorTest, ComparablesArePricedInTheirMode)
{
    auto calculated = listing("c", "30.00", "usd", {{"CALCULATED", std::nullopt}});
    auto known = listing(" k ", "20.00", "USD", {{"FIXED", Price{"4.99", "USD"}}});
    known.title = "  Trimmed title ";
    auto free = listing("f", "15.00");
    auto foreign = listing("e", "10.00", "USD", {{"FIXED", Price{"5.00", "EUR"}}});
    const std::vector<EbayBrowseItemSummary> unusable = {
        listing("n", std::nullopt), listing("z", "0"),      listing("m", "-3"),  listing("s", " 12.00"),
        listing("t", "12.00 "),     listing("w", "twelve"), listing("i", "inf"), listing("nan", "nan"),
    };
    std::vector<EbayBrowseItemSummary> all = {calculated, known, free, foreign};
    all.insert(all.end(), unusable.begin(), unusable.end());
    const std::map<std::string, EbayListingSource> sources = {{"id:k", EbayListingSource::epid}};

    const auto byTotal = Analysis::comparableListings(all, PricingListingMode::knownTotalOnly, sources);
    ASSERT_EQ(byTotal.size(), 2u);
    EXPECT_EQ(byTotal[0].itemID, "k");
    EXPECT_EQ(byTotal[0].title, "Trimmed title");
    EXPECT_DOUBLE_EQ(byTotal[0].itemPrice, 24.99);
    EXPECT_EQ(byTotal[0].source, EbayListingSource::epid);
    EXPECT_EQ(byTotal[0].listingKey, "id:k");
    EXPECT_FALSE(byTotal[0].isFreeShipping);
    EXPECT_EQ(byTotal[1].itemID, "f");
    EXPECT_TRUE(byTotal[1].isFreeShipping);
    EXPECT_EQ(byTotal[1].source, std::nullopt);

    const auto byPrice = Analysis::comparableListings(all, PricingListingMode::calculatedShippingOnly);
    ASSERT_EQ(byPrice.size(), 1u);
    EXPECT_EQ(byPrice[0].itemID, "c");
    EXPECT_EQ(byPrice[0].currencyCode, "USD");
    EXPECT_DOUBLE_EQ(byPrice[0].itemPrice, 30.0);
    EXPECT_EQ(byPrice[0].pricingBasis, PricingListingMode::calculatedShippingOnly);

    auto noCondition = listing("u", "5.00");
    noCondition.condition = "  ";
    EXPECT_EQ(Analysis::comparableListings({noCondition}, PricingListingMode::knownTotalOnly)[0].condition, "Unknown");
}

TEST(EbayMarketAnalysisCoordinatorTest, OutlierFenceCases)
{
    struct Case {
        const char* name;
        std::vector<double> prices;
        std::vector<double> kept;
    };
    const Case cases[] = {
        // Q1 11, M 12, Q3 13, fence 3: lower max(8, 0, 3.6) = 8, upper min(16, 42) = 16.
        {"one high outlier", {10, 11, 12, 13, 100}, {10, 11, 12, 13}},
        {"input order kept", {100, 13, 10, 12, 11}, {13, 10, 12, 11}},
        {"all equal", {25, 25, 25}, {25, 25, 25}},
        {"empty", {}, {}},
        {"single", {7}, {7}},
        // Q1 2, M 3, Q3 4, fence 3: lower max(-1, 0, 0.9), upper min(7, 10.5).
        {"upper fence", {1, 2, 3, 4, 10}, {1, 2, 3, 4}},
        // Q1 1, M 1, Q3 20, fence 28.5: the fence would allow 48.5, 3.5 M caps at 3.5.
        {"upper bounded by 3.5 times the median", {1, 1, 1, 20, 30}, {1, 1, 1}},
        // Q1 10, M 10, Q3 30, fence 30: the fence would allow any low price, 0.3 M starts at 3.
        {"lower bounded by 30% of the median", {2, 10, 10, 30, 30}, {10, 10, 30, 30}},
    };
    for (const auto& c : cases) {
        std::vector<EbayComparableListing> listings;
        for (double price : c.prices) listings.push_back(comparable(price));
        EXPECT_EQ(pricesOf(Analysis::filteredComparableListingsRemovingOutliers(listings)), c.kept) << c.name;
    }
}

TEST(EbayMarketAnalysisCoordinatorTest, DominantCurrencyAndCondition)
{
    const std::vector<EbayComparableListing> listings = {
        comparable(1, "USD", "Used"), comparable(2, "CAD", "New"),  comparable(3, "USD", "New"),
        comparable(4, "CAD", "Used"), comparable(5, "USD", "Used"), comparable(6, "CAD", "New"),
    };
    // Three each: the code that sorts first wins.
    EXPECT_EQ(pricesOf(Analysis::listingsUsingDominantCurrency(listings)), (std::vector<double>{2, 4, 6}));
    EXPECT_TRUE(Analysis::listingsUsingDominantCurrency({}).empty());
    EXPECT_EQ(pricesOf(Analysis::listingsUsingDominantCurrency(
                  {comparable(1, "USD"), comparable(2, "GBP"), comparable(3, "USD")})),
              (std::vector<double>{1, 3}));

    EXPECT_EQ(Analysis::dominantConditionLabel(listings), "New"); // 3 to 3: "New" sorts before "Used"
    EXPECT_EQ(Analysis::dominantConditionLabel(
                  {comparable(1, "USD", "Used"), comparable(1, "USD", "Used"), comparable(1, "USD", "New")}),
              "Used");
    EXPECT_EQ(Analysis::dominantConditionLabel({}), "Unknown");
}

TEST(EbayMarketAnalysisCoordinatorTest, ConditionEligibilityFollowsTheLastConditionFilter)
{
    const auto card = [](const char* id, const char* condition, const char* title) {
        EbayBrowseItemSummary summary;
        summary.itemId = id;
        summary.conditionId = condition;
        summary.title = title;
        return summary;
    };
    const std::vector<EbayBrowseItemSummary> cards = {
        card("raw", " 4000 ", "Charizard Base Set Holo ungraded"),
        card("psa", "4000", "Charizard Base Set PSA-9"),
        card("beckett", "4000", "Charizard Beckett Graded 8.5"),
        card("slab", "2750", "Charizard Base Set slabbed CGC 9"),
        card("rawslab", "2750", "Charizard RAW card"),
        card("mint", "3000", "Charizard Base Set"),
    };
    const auto ids = [](const std::vector<EbayBrowseItemSummary>& summaries) {
        std::vector<std::string> result;
        for (const auto& summary : summaries) result.push_back(*summary.itemId);
        return result;
    };
    struct Case {
        std::vector<std::string> filters;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {{}, {"raw", "psa", "beckett", "slab", "rawslab", "mint"}},
        {{"conditionIds:{4000}"}, {"raw"}},
        {{"conditionIds:{2750}"}, {"slab"}},
        {{"conditionIds:{2750|4000}"}, {"raw", "psa", "beckett", "slab", "rawslab"}},
        {{" ConditionIds : { 3000 | } ", "price:[1..2]"}, {"mint"}},
        {{"conditionIds:{4000}", "conditionIds:{3000}"}, {"mint"}},
        {{"conditions:{4000}"}, {"raw", "psa", "beckett", "slab", "rawslab", "mint"}},
        {{"conditionIds:{}"}, {"raw", "psa", "beckett", "slab", "rawslab", "mint"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ids(Analysis::listingsEligibleForRequestedConditions(cards, c.filters)), c.kept)
            << (c.filters.empty() ? "(no filters)" : c.filters.front());
    }
}

TEST(EbayMarketAnalysisCoordinatorTest, PercentilesPercentsAndPrices)
{
    struct PercentileCase {
        std::vector<double> values;
        double percentile;
        double expected;
    };
    const PercentileCase percentiles[] = {
        {{10, 20}, 0.30, 13.0},   {{}, 0.5, 0.0},          {{7}, 0.9, 7.0},        {{10, 11, 12, 13, 100}, 0.25, 11.0},
        {{1, 2, 3, 4}, 0.5, 2.5}, {{1, 2, 3, 4}, -1, 1.0}, {{1, 2, 3, 4}, 2, 4.0}, {{10, 20, 30}, 0.85, 27.0},
    };
    for (const auto& c : percentiles) {
        EXPECT_DOUBLE_EQ(Analysis::percentileValue(c.values, c.percentile), c.expected) << c.percentile;
    }

    struct PercentCase {
        int numerator;
        int denominator;
        const char* expected;
    };
    const PercentCase percents[] = {{0, 0, "-"},   {1, 3, "33%"},  {2, 3, "67%"}, {3, 8, "38%"},
                                    {1, 8, "13%"}, {5, 5, "100%"}, {0, 4, "0%"},  {1, -2, "-"}};
    for (const auto& c : percents) {
        EXPECT_EQ(Analysis::percentText(c.numerator, c.denominator), c.expected) << c.numerator << "/" << c.denominator;
    }

    EXPECT_EQ(Analysis::formatNumericPrice(12.5), "12.50");
    EXPECT_EQ(Analysis::formatNumericPrice(0.125), "0.12"); // the exact binary value, as printf rounds it
    EXPECT_EQ(Analysis::formatNumericPrice(1234567.891), "1234567.89");
    EXPECT_EQ(Analysis::formatNumericPrice(std::numeric_limits<double>::infinity()), "0.00");
    EXPECT_EQ(Analysis::formatNumericPrice(std::nan("")), "0.00");
}

TEST(EbayMarketAnalysisCoordinatorTest, PricingCompsNameTheirSourceAndBasis)
{
    auto first = comparable(24.99);
    first.itemID = " v1|1|0 ";
    first.title = "Camera";
    first.source = EbayListingSource::epid;
    auto repeat = first;
    repeat.itemPrice = 30;
    auto untitled = comparable(8);
    untitled.itemID = "v1|2|0";
    untitled.source = EbayListingSource::keyword;
    untitled.pricingBasis = PricingListingMode::calculatedShippingOnly;
    auto anonymous = comparable(9);
    anonymous.itemID = "  ";
    auto unknown = comparable(10);
    unknown.itemID = "v1|3|0";
    unknown.title = "Lens";

    EXPECT_EQ(Analysis::pricingCompSnapshots({first, repeat, untitled, anonymous, unknown}),
              (std::vector<EbayPricingCompSnapshot>{
                  {"v1|1|0", "Camera", "24.99", "epid", "known_total"},
                  {"v1|2|0", "(Untitled listing)", "8.00", "keyword", "calculated_shipping"},
                  {"v1|3|0", "Lens", "10.00", "unknown", "known_total"},
              }));
}

TEST(EbayMarketAnalysisCoordinatorTest, CategoryEvidenceWeighsEPIDListingsDouble)
{
    auto both = listing("shared", "10");
    both.leafCategoryIDs = {"9355", " 9355 ", ""};
    auto epidOnly = listing("e", "10");
    epidOnly.leafCategoryIDs = {"617"};
    auto keywordOnly = listing("k", "10");
    keywordOnly.leafCategoryIDs = {"617"};
    auto repeated = listing("k", "11"); // same key as keywordOnly: counted once per search
    repeated.leafCategoryIDs = {"617"};
    auto other = listing("o", "10");
    other.leafCategoryIDs = {"abc"};
    auto otherCase = listing("p", "10");
    otherCase.leafCategoryIDs = {"ABD"};
    auto epidAlone = listing("ea", "10");
    epidAlone.leafCategoryIDs = {"777"};
    auto keywordPair1 = listing("kp1", "10");
    keywordPair1.leafCategoryIDs = {"555"};
    auto keywordPair2 = listing("kp2", "10");
    keywordPair2.leafCategoryIDs = {"555"};

    const std::vector<EbayListingSearchResult> results = {
        {EbayListingSource::epid, "epid", {both, epidOnly, epidAlone}},
        {EbayListingSource::keyword,
         "keyword",
         {both, keywordOnly, repeated, otherCase, other, keywordPair1, keywordPair2}},
    };
    EXPECT_EQ(Analysis::categoryEvidence(results), (std::vector<EbayCategoryEvidence>{
                                                       {"617", 1, 1, 3.0},
                                                       {"9355", 1, 1, 3.0},
                                                       {"777", 1, 0, 2.0}, // one EPID listing outranks two keyword ones
                                                       {"555", 0, 2, 2.0},
                                                       {"abc", 0, 1, 1.0},
                                                       {"ABD", 0, 1, 1.0},
                                                   }));

    const auto sources = Analysis::primarySourceByListingKey(results);
    EXPECT_EQ(sources.at("id:shared"), EbayListingSource::epid);
    EXPECT_EQ(sources.at("id:k"), EbayListingSource::keyword);
    EXPECT_EQ(Analysis::deduplicatedItemSummaries(results).size(), 8u);
}

} // namespace
} // namespace quendral
