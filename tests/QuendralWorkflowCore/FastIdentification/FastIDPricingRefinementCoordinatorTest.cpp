#include "QuendralWorkflowCore/FastIdentification/FastIDPricingRefinementCoordinator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quendral {
namespace {

using namespace FastIDPricingRefinementCoordinator;

EbayBrowseMarketSnapshot snapshotWithEvidence(std::vector<EbayCategoryEvidence> evidence)
{
    auto snapshot = EbayBrowseMarketSnapshot::empty("q");
    snapshot.categoryEvidence = std::move(evidence);
    return snapshot;
}

TEST(FastIDPricingRefinementCoordinatorTest, AddsConditionFilterCategoryAndVariant)
{
    const auto response = resolve({.searchTerm = "Booster Box",
                                   .catalogSearchTerm = "catalog",
                                   .pricingCondition = "new",
                                   .productVariant = " Sealed ",
                                   .browseSearchConfiguration = {.additionalFilters = {"buyingOptions:{FIXED_PRICE}"}},
                                   .marketSnapshot = snapshotWithEvidence({{" 183454 ", 2, 0, 4.0}})});
    EXPECT_EQ(response.searchTerm, "Booster Box sealed");
    EXPECT_EQ(response.catalogSearchTerm, "catalog");
    EXPECT_EQ(response.appliedVariant, "sealed");
    EXPECT_EQ(response.appliedConditionFilter, "conditionIds:{1000}");
    EXPECT_EQ(response.categoryID, "183454");
    EXPECT_EQ(response.browseSearchConfiguration.additionalFilters,
              (std::vector<std::string>{"buyingOptions:{FIXED_PRICE}", "conditionIds:{1000}"}));
    EXPECT_EQ(response.browseSearchConfiguration.categoryIDs, std::vector<std::string>{"183454"});
    EXPECT_TRUE(response.shouldRefine);
    EXPECT_TRUE(response.requiresCompatiblePricing);
}

TEST(FastIDPricingRefinementCoordinatorTest, AnExistingConditionFilterOrCategoryIsKept)
{
    for (const std::string existing : {" ConditionIDs :{1000}", ":conditionIds"}) {
        const auto response = resolve(
            {.searchTerm = "Term",
             .pricingCondition = "new",
             .browseSearchConfiguration = {.additionalFilters = {"", existing}, .categoryIDs = {"99"}},
             .marketSnapshot = snapshotWithEvidence({{"1", 5, 0, 10.0}})});
        EXPECT_EQ(response.appliedConditionFilter, "") << existing;
        EXPECT_EQ(response.categoryID, "") << existing;
        EXPECT_FALSE(response.shouldRefine) << existing;
        EXPECT_FALSE(response.requiresCompatiblePricing) << existing;
    }
    const auto notAFilter = resolve({.searchTerm = "Term",
                                     .pricingCondition = "new",
                                     .browseSearchConfiguration = {.additionalFilters = {"conditionIdsX:{1}"}}});
    EXPECT_EQ(notAFilter.appliedConditionFilter, "conditionIds:{1000|1500}");
}

TEST(FastIDPricingRefinementCoordinatorTest, DominantCategoryNeedsScoreAndLead)
{
    EXPECT_EQ(dominantCategoryID({{"a", 0, 0, 3.0}, {"b", 0, 0, 2.0}}), "a");
    EXPECT_EQ(dominantCategoryID({{"a", 0, 0, 3.0}, {"b", 0, 0, 2.1}}), "");
    EXPECT_EQ(dominantCategoryID({{"a", 0, 0, 1.99}}), "");
    EXPECT_EQ(dominantCategoryID({{"a", 0, 0, std::nan("")}}), "");
    EXPECT_EQ(dominantCategoryID({{"a", 0, 0, 5.0}, {"b", 0, 0, std::nan("")}}), "");
    EXPECT_EQ(dominantCategoryID({}), "");
}

TEST(FastIDPricingRefinementCoordinatorTest, VariantWordIsAppendedOnlyWhenMissing)
{
    EXPECT_EQ(searchTermAppendingVariant("Booster Box - SEALED", "sealed"), "Booster Box - SEALED");
    EXPECT_EQ(searchTermAppendingVariant("Game incomplete", "complete"), "Game incomplete complete");
    EXPECT_EQ(searchTermAppendingVariant("  ", "parts"), "parts");

    const auto graded = resolve({.searchTerm = "Card", .productVariant = "Graded"});
    EXPECT_EQ(graded.appliedVariant, "");
    EXPECT_EQ(graded.appliedConditionFilter, "conditionIds:{2750}");

    const auto emptyParts = resolve({.searchTerm = "", .productVariant = "parts"});
    EXPECT_EQ(emptyParts.searchTerm, "parts");
    EXPECT_TRUE(emptyParts.shouldRefine);

    const auto untouched = resolve({.searchTerm = " Term "});
    EXPECT_EQ(untouched.searchTerm, "Term");
    EXPECT_TRUE(untouched.shouldRefine) << "surrounding white space counts as a change";
    EXPECT_FALSE(resolve({.searchTerm = "Term"}).shouldRefine);
}

TEST(FastIDPricingRefinementCoordinatorTest, AdoptionRuleAndCredibleRange)
{
    const std::optional<int> none;
    EXPECT_TRUE(shouldAdoptRefinedPricing(none, none, true, false));
    EXPECT_FALSE(shouldAdoptRefinedPricing(3, 0, true, false));
    EXPECT_TRUE(shouldAdoptRefinedPricing(3, 1, true, false));
    EXPECT_TRUE(shouldAdoptRefinedPricing(0, none, true, false));
    EXPECT_FALSE(shouldAdoptRefinedPricing(3, none, true, false));
    EXPECT_TRUE(shouldAdoptRefinedPricing(10, 0, true, true));
    EXPECT_FALSE(shouldAdoptRefinedPricing(10, 20, false, true));

    EXPECT_FALSE(hasCredibleMarketRange(none));
    EXPECT_FALSE(hasCredibleMarketRange(4));
    EXPECT_TRUE(hasCredibleMarketRange(5));
}

} // namespace
} // namespace quendral
