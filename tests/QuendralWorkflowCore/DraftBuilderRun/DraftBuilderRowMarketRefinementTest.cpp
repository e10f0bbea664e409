#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRowCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace quendral {
namespace {

using namespace DraftBuilderRowCoordinator;
using PricingResponse = DraftBuilderMarketPricingCoordinator::Response;
using Lines = std::vector<std::string>;

PricingResponse priced(int pricedCount, bool withSnapshot = true, int listings = -1)
{
    PricingResponse response;
    response.ebayAnalyzedListingCount = pricedCount;
    response.ebayListingCount = listings < 0 ? pricedCount : listings;
    response.ebaySuggestedListPrice = "1" + std::to_string(pricedCount) + ".00";
    if (withSnapshot) response.marketSnapshotForCategorySelection = EbayBrowseMarketSnapshot::empty("q");
    return response;
}

struct RefinementFixture {
    Request request;
    PricingResponse initial = priced(30);
    EbayBrowseSearchConfiguration initialBrowse{};
    MarketRefinementInput input{.initialPricing = initial, .initialBrowseConfiguration = initialBrowse};
    std::deque<PricingResponse> answers;
    std::vector<DraftBuilderMarketPricingCoordinator::Request> lookups;
    Lines log;
    MarketRefinementState state;

    RefinementFixture()
    {
        input.searchTerm = "lego 10696 classic box";
        input.preProjectionSearchTerm = "lego 10696";
        input.categoryID = "19006";
        state.market = initial;
        state.decisionTrace = {"first=1"};
    }

    void run()
    {
        Dependencies dependencies;
        dependencies.resolveMarketPricing = [this](const DraftBuilderMarketPricingCoordinator::Request& lookup,
                                                   const DraftBuilderMarketPricingCoordinator::PricingConfiguration&,
                                                   const DraftBuilderMarketPricingCoordinator::LogClosures&) {
            lookups.push_back(lookup);
            PricingResponse answer = answers.empty() ? PricingResponse{} : answers.front();
            if (!answers.empty()) answers.pop_front();
            answer.ebayDecisionTraceParts = lookup.initialDecisionTraceParts;
            return answer;
        };
        LogClosures closures;
        closures.appendLog = [this](const std::string& line) { log.push_back(line); };
        refineMarketPricing(request, input, dependencies, closures, state);
    }
};

TEST(DraftBuilderRowMarketRefinementTest, AdoptionAndRetryRules)
{
    EXPECT_TRUE(shouldAdoptRefinedMarketPricing(priced(30), priced(2)));
    EXPECT_FALSE(shouldAdoptRefinedMarketPricing(priced(30), priced(0)));
    EXPECT_FALSE(shouldAdoptRefinedMarketPricing(priced(0, true, 4), priced(0, true, 0)));
    EXPECT_FALSE(shouldAdoptRefinedMarketPricing(priced(0), priced(5, false)));
    EXPECT_TRUE(shouldAdoptRefinedMarketPricing(priced(30), priced(0), {.isVariantCompatible = false}));
    // A failed lookup never replaces a priced first pricing that only lacked a filter...
    EXPECT_FALSE(shouldAdoptRefinedMarketPricing(priced(30), priced(0, false), {.isVariantCompatible = false}));
    // ...but does replace one made before the item was found to be a part.
    EXPECT_TRUE(shouldAdoptRefinedMarketPricing(priced(30), priced(0, false),
                                                {.isVariantCompatible = false, .becamePartAfterInitialPricing = true}));
    EXPECT_TRUE(shouldAdoptRefinedMarketPricing(priced(0, false), priced(0, false), {.isVariantCompatible = false}));

    EXPECT_TRUE(shouldRetrySimplifiedMarketPricing(priced(3), priced(0), "lego 10696", "lego classic"));
    EXPECT_FALSE(shouldRetrySimplifiedMarketPricing(priced(3), priced(0), " LEGO 10696 ", "lego 10696"));
    EXPECT_FALSE(shouldRetrySimplifiedMarketPricing(priced(0), priced(0), "lego 10696", "lego classic"));
    EXPECT_FALSE(shouldRetrySimplifiedMarketPricing(priced(3), priced(0), " ", "lego classic"));
}

TEST(DraftBuilderRowMarketRefinementTest, NoRefinedSearchWhenStoppedOrNothingChanged)
{
    RefinementFixture stopped;
    stopped.request.stopRequested = true;
    stopped.run();
    EXPECT_TRUE(stopped.lookups.empty());
    EXPECT_EQ(stopped.state.decisionTrace, (Lines{"first=1"}));

    RefinementFixture unchanged;
    unchanged.input.searchTerm = "LEGO 10696";
    unchanged.input.categoryID = "";
    unchanged.input.title = "a new title";
    unchanged.run();
    EXPECT_TRUE(unchanged.lookups.empty());
}

TEST(DraftBuilderRowMarketRefinementTest, RefinedResultAdoptedWithItsCategoryAndPool)
{
    RefinementFixture fixture;
    fixture.request.browseSearchConfiguration.categoryIDs = {" 19006 "};
    fixture.input.trustedEPID = "E1";
    PricingResponse refined = priced(2);
    refined.ebayResolvedEPID = " e1 ";
    refined.ebayEPIDLookupSource = "catalog_search_term";
    fixture.answers = {refined};
    fixture.run();
    ASSERT_EQ(fixture.lookups.size(), 1u);
    EXPECT_EQ(fixture.lookups[0].browseSearchConfiguration.categoryIDs, (Lines{"19006"}));
    EXPECT_EQ(fixture.lookups[0].minimumComparableCountForMarketPrice, 5);
    EXPECT_EQ(fixture.state.market.ebaySuggestedListPrice, "12.00");
    EXPECT_EQ(fixture.state.resolvedEPID, "E1");
    EXPECT_EQ(fixture.state.epidLookupSource, "catalog_search_term");
    EXPECT_EQ(fixture.state.decisionTrace,
              (Lines{"first=1", "market_search_refined=true", "market_category_ids=19006", "pricing_pool=category"}));
}

TEST(DraftBuilderRowMarketRefinementTest, WeakerOrFailedRefinedSearchKeepsTheFirstPricing)
{
    RefinementFixture weaker;
    weaker.answers = {priced(0)};
    weaker.input.preProjectionSearchTerm = "lego 10696 classic box"; // no retry
    weaker.input.searchTerm = "LEGO 10696 Classic Box";
    weaker.run();
    EXPECT_EQ(weaker.state.market.ebaySuggestedListPrice, "130.00");
    EXPECT_EQ(weaker.state.decisionTrace.back(), "market_search_refined=rejected_weaker_snapshot");
    EXPECT_EQ(weaker.log.back(),
              "WARNING: Refined market search returned weaker pricing evidence; retained initial pricing.");

    RefinementFixture failed;
    failed.input.preProjectionSearchTerm = failed.input.searchTerm;
    failed.answers = {priced(0, false)};
    failed.run();
    EXPECT_EQ(failed.state.decisionTrace.back(), "market_search_refined=failed_retained_initial");
    EXPECT_TRUE(failed.log.empty());
}

TEST(DraftBuilderRowMarketRefinementTest, FailedLookupKeepsAPricedFirstPricingThatOnlyLackedAFilter)
{
    RefinementFixture fixture;
    fixture.input.preProjectionSearchTerm = fixture.input.searchTerm;
    fixture.input.exactFilter = "conditionIds:{1000}";
    fixture.input.marketVariantFilters = {"conditionIds:{1000}"};
    fixture.answers = {priced(0, false)};
    fixture.run();
    EXPECT_EQ(fixture.state.market.ebaySuggestedListPrice, "130.00");
    EXPECT_EQ(fixture.state.decisionTrace.back(), "market_search_refined=failed_retained_initial");
    EXPECT_EQ(fixture.log.back(), "WARNING: Refined market search failed; retained initial pricing, which did not use "
                                  "the required condition or product-variant filter.");

    RefinementFixture latePart;
    latePart.input.preProjectionSearchTerm = latePart.input.searchTerm;
    latePart.input.isPart = true;
    latePart.answers = {priced(0, false)};
    latePart.run();
    EXPECT_EQ(latePart.state.market.ebaySuggestedListPrice, "10.00");
    EXPECT_EQ(Lines(latePart.state.decisionTrace.end() - 2, latePart.state.decisionTrace.end()),
              (Lines{"pricing_pool=category", "market_search_refined=replaced_incompatible_initial"}));
}

TEST(DraftBuilderRowMarketRefinementTest, ExpansionAndRetryChooseThePool)
{
    RefinementFixture expansion;
    expansion.input.exactFilter = "conditionIds:{1000}";
    expansion.input.compatibleFilter = "conditionIds:{1000|1500}";
    expansion.input.marketVariantFilters = {"conditionIds:{1000}"};
    expansion.initialBrowse.additionalFilters = {"CONDITIONIDS:{1000}"};
    expansion.answers = {priced(0), priced(0)};
    expansion.input.preProjectionSearchTerm = expansion.input.searchTerm;
    expansion.run();
    ASSERT_EQ(expansion.lookups.size(), 2u);
    EXPECT_EQ(expansion.lookups[1].browseSearchConfiguration.additionalFilters, (Lines{"conditionIds:{1000|1500}"}));
    EXPECT_EQ(expansion.lookups[1].minimumComparableCountForMarketPrice, 2);
    EXPECT_EQ(expansion.log.front(), "eBay Pricing Condition Expansion: conditionIds:{1000|1500}");
    // The first pricing used the filter (other letter case), so the zero-count result loses.
    EXPECT_EQ(expansion.state.decisionTrace.back(), "market_search_refined=rejected_weaker_snapshot");

    RefinementFixture retry;
    retry.input.exactFilter = "conditionIds:{1000}";
    retry.input.compatibleFilter = "conditionIds:{1000|1500}";
    retry.input.marketVariantFilters = {"conditionIds:{1000}"};
    retry.initialBrowse.additionalFilters = {"conditionIds:{1000}"};
    retry.answers = {priced(0), priced(0), priced(3)};
    retry.run();
    ASSERT_EQ(retry.lookups.size(), 3u);
    EXPECT_EQ(retry.lookups[2].searchTerm, "lego 10696");
    EXPECT_EQ(retry.lookups[2].browseSearchConfiguration.additionalFilters, (Lines{"conditionIds:{1000|1500}"}));
    EXPECT_EQ(retry.state.decisionTrace.back(), "pricing_pool=condition_compatible_simplified_query");
    EXPECT_EQ(std::count(retry.state.decisionTrace.begin(), retry.state.decisionTrace.end(),
                         "pricing_condition_compatible_filter=conditionIds:{1000|1500}"),
              0);
}

} // namespace
} // namespace quendral
