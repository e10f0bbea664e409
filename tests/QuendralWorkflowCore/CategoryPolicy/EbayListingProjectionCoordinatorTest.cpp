#include "QuendralWorkflowCore/CategoryPolicy/EbayListingProjectionCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using EbayListingProjectionCoordinator::makeProjection;
using Strings = std::vector<std::string>;
using Values = std::map<std::string, std::string>;

EbayResolvedCategoryPolicy projectionPolicy(
    EbayListingArchetype archetype = EbayListingArchetype::genericProduct,
    EbayCategoryConditionStrategy strategy = EbayCategoryConditionStrategy::standard)
{
    EbayResolvedCategoryPolicy policy;
    policy.marketplaceID = "EBAY_US";
    policy.archetype = archetype;
    policy.conditionStrategy = strategy;
    return policy;
}

TEST(EbayListingProjectionCoordinatorTest, FallbacksStartEveryText)
{
    const auto projection = makeProjection(projectionPolicy(),
                                           {.titleFallback = "Vintage Lamp", .searchTermFallback = "lamp"});
    EXPECT_EQ(projection, (EbayListingProjection{
                              "Vintage Lamp", "lamp", "Vintage Lamp", EbayProductVariant::standard, {}, {}, {}}));
    EXPECT_EQ(makeProjection(projectionPolicy(), {}), EbayListingProjection{});
}

TEST(EbayListingProjectionCoordinatorTest, FieldsJoinInPolicyOrderUnlessTheTextHoldsThemAsWholeWords)
{
    auto policy = projectionPolicy();
    policy.titleFieldNames = {"Brand", "Model", "Colour", "colour", "Signed"};
    policy.searchIdentityFieldNames = {"Brand", "Model"};
    policy.searchVariantFieldNames = {"Colour", "Graded"};
    const auto projection = makeProjection(policy, {.fieldValuesByName = {{"brand", " Nike "},
                                                                          {"Model", "Air Max 90"},
                                                                          {"Colour", "Red;Blue\nGreen"},
                                                                          {"Signed", "Yes"},
                                                                          {"Graded", "Graded"}},
                                                    .itemNameFallback = "Sneakers",
                                                    .titleFallback = "Nike Air Max 90"});
    EXPECT_EQ(projection.title, "Nike Air Max 90 Red Blue Green");
    EXPECT_EQ(projection.searchTerm, "Sneakers Nike Air Max 90 Red Blue Green");
    EXPECT_EQ(projection.catalogSearchTerm, "Sneakers Nike Air Max 90");
    EXPECT_EQ(projection.usedFieldNames, (Strings{"Brand", "Model", "Colour", "Signed", "Graded"}));
}

TEST(EbayListingProjectionCoordinatorTest, ShortValuesArePresentOnlyAsWholeWords)
{
    // A letter or a short word inside a longer word is no mention of the value.
    auto apparel = projectionPolicy(EbayListingArchetype::apparel);
    apparel.titleFieldNames = {"Size", "Department", "Brand"};
    const auto add = [&](std::string fallback, Values values) {
        return makeProjection(apparel, {.fieldValuesByName = std::move(values), .titleFallback = std::move(fallback)})
            .title;
    };
    EXPECT_EQ(add("Titanium Mesh Jacket", {{"Size", "M"}}), "Titanium Mesh Jacket Size M");
    EXPECT_EQ(add("Womens Coat", {{"Department", "Men"}}), "Womens Coat Men");
    EXPECT_EQ(add("Jacket Size M", {{"Size", "M"}}), "Jacket Size M");
    EXPECT_EQ(add("Rain Jacket M", {{"Size", "M"}}), "Rain Jacket M") << "the value stands as a word already";
    EXPECT_EQ(add("Coat", {{"Size", "size 10"}}), "Coat size 10");
    EXPECT_EQ(add("Nike Shirt", {{"Brand", "Brand Nike"}}), "Nike Shirt");
    EXPECT_EQ(add("Nikefan Shirt", {{"Brand", "Nike"}}), "Nikefan Shirt Nike");
}

TEST(EbayListingProjectionCoordinatorTest, FootwearKeepsTheMarketplacesShoeSize)
{
    auto footwear = projectionPolicy(EbayListingArchetype::footwear);
    footwear.titleFieldNames = {"US Shoe Size", "UK Shoe Size"};
    const Values sizes = {{"US Shoe Size", "10"}, {"UK Shoe Size", "9"}};

    footwear.marketplaceID = " ebay_gb ";
    auto projection = makeProjection(footwear, {.fieldValuesByName = sizes, .titleFallback = "Boots"});
    EXPECT_EQ(projection.title, "Boots UK 9");
    EXPECT_EQ(projection.usedFieldNames, (Strings{"UK Shoe Size"}));

    footwear.searchIdentityFieldNames = {"US Shoe Size", "UK Shoe Size"};
    projection = makeProjection(footwear, {.fieldValuesByName = sizes, .titleFallback = "Boots"});
    EXPECT_EQ(projection.usedFieldNames, (Strings{"UK Shoe Size", "US Shoe Size"}))
        << "identity fields keep every size";
    EXPECT_EQ(projection.catalogSearchTerm, "Boots UK 9 10") << "identity components are not formatted";

    footwear.searchIdentityFieldNames.clear();
    footwear.marketplaceID = "EBAY_CA";
    EXPECT_EQ(makeProjection(footwear, {.fieldValuesByName = sizes, .titleFallback = "Boots"}).title, "Boots US 10");
    footwear.marketplaceID = "EBAY_AU";
    EXPECT_EQ(
        makeProjection(footwear, {.fieldValuesByName = {{"US Shoe Size", "US 10"}}, .titleFallback = "Boots"}).title,
        "Boots US 10");

    footwear.titleFieldNames = {"Shoe Size"};
    EXPECT_EQ(makeProjection(footwear, {.fieldValuesByName = {{"Shoe Size", "10"}}, .titleFallback = "Boots"}).title,
              "Boots Size 10");
}

TEST(EbayListingProjectionCoordinatorTest, PlaceholdersAreNoValues)
{
    auto policy = projectionPolicy();
    policy.titleFieldNames = {"A", "B", "C", "D"};
    const auto projection = makeProjection(
        policy, {.fieldValuesByName = {{"A", "N/A"}, {"B", "None"}, {"C", "Does not apply"}, {"D", "-"}},
                 .titleFallback = "Lamp"});
    EXPECT_EQ(projection.title, "Lamp");
    EXPECT_TRUE(projection.usedFieldNames.empty());
}

TEST(EbayListingProjectionCoordinatorTest, TheTitleStaysWithinItsLimit)
{
    auto policy = projectionPolicy();
    policy.titleFieldNames = {"Long", "Short"};
    const std::string fallback(70, 'x');
    const auto projection = makeProjection(
        policy, {.fieldValuesByName = {{"Long", "Twelve chars"}, {"Short", "Tiny"}}, .titleFallback = fallback});
    EXPECT_EQ(projection.title, fallback + " Tiny");
    EXPECT_EQ(projection.searchTerm, fallback + " Tiny") << "the search terms fall back to the title";

    const std::string hundred = std::string(78, 'a') + " bcdefghijklmnopqrstu";
    EXPECT_EQ(makeProjection(policy, {.titleFallback = hundred}).title, std::string(78, 'a') + " b");
    EXPECT_EQ(makeProjection(policy, {.titleFallback = "Lamp", .titleCharacterLimit = 0}).title, "L");
}

TEST(EbayListingProjectionCoordinatorTest, TradingCardVariantFiltersAndWarnings)
{
    const auto cards = projectionPolicy(EbayListingArchetype::tradingCardSingle,
                                        EbayCategoryConditionStrategy::tradingCardGradedUngraded);
    const std::vector<EbayCategoryConditionMetadata> conditions = {{"2750", " Graded ", "", {}},
                                                                   {" 4000 ", "Ungraded", "", {}}};
    const struct {
        Values values;
        std::string hint;
        EbayProductVariant variant;
    } cases[] = {
        {{{"Graded", "Yes"}, {"Card Condition", "Near Mint"}}, "", EbayProductVariant::graded},
        {{{"Condition Type", "raw"}, {"Professional Grader", "PSA"}}, "", EbayProductVariant::ungraded},
        {{{"Professional Grader", "PSA"}}, "", EbayProductVariant::graded},
        {{{"Grade", "9"}}, "", EbayProductVariant::graded},
        {{{"Card Condition", "Near Mint"}}, "graded", EbayProductVariant::ungraded},
        {{}, "Ungraded card", EbayProductVariant::ungraded},
        {{}, "Graded", EbayProductVariant::graded},
        {{{"Graded", "maybe"}}, "", EbayProductVariant::unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(makeProjection(
                      cards, {.fieldValuesByName = c.values, .conditionMetadata = conditions, .conditionHint = c.hint})
                      .productVariant,
                  c.variant)
            << c.hint;
    }

    auto graded = makeProjection(cards, {.fieldValuesByName = {{"Graded", "Yes"}}, .conditionMetadata = conditions});
    EXPECT_EQ(graded.browseFilters, (Strings{"conditionIds:{2750}"}));
    EXPECT_TRUE(graded.warnings.empty());
    auto ungraded = makeProjection(cards, {.conditionMetadata = conditions, .conditionHint = "raw ungraded"});
    EXPECT_EQ(ungraded.browseFilters, (Strings{"conditionIds:{4000}"}));

    const std::vector<EbayCategoryConditionMetadata> ungradedOnly = {conditions[1]};
    graded = makeProjection(cards, {.fieldValuesByName = {{"Graded", "Yes"}}, .conditionMetadata = ungradedOnly});
    EXPECT_TRUE(graded.browseFilters.empty());
    EXPECT_EQ(graded.warnings,
              (Strings{"The card variant was resolved but no matching eBay condition ID was available."}));
    EXPECT_EQ(makeProjection(cards, {}).warnings,
              (Strings{"Card grading state is unknown; do not blend graded and ungraded pricing."}));

    const auto other = makeProjection(projectionPolicy(),
                                      {.fieldValuesByName = {{"Graded", "Yes"}}, .conditionMetadata = conditions});
    EXPECT_EQ(other.productVariant, EbayProductVariant::standard);
    EXPECT_TRUE(other.browseFilters.empty());
    EXPECT_TRUE(other.warnings.empty());
}

} // namespace
} // namespace quendral
