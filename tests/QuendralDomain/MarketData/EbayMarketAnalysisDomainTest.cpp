#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

TEST(EbayPricingCompSnapshot, RoundTripsAndRequiresEveryKey)
{
    const EbayPricingCompSnapshot comp{"v1|115678|0", "(Untitled listing)", "12.50", "keyword", "calculated_shipping"};
    const Json json = comp;
    const Json expected{{"itemID", "v1|115678|0"},
                        {"title", "(Untitled listing)"},
                        {"analyzedPrice", "12.50"},
                        {"source", "keyword"},
                        {"pricingBasis", "calculated_shipping"}};
    EXPECT_EQ(json, expected);
    EXPECT_EQ(json.get<EbayPricingCompSnapshot>(), comp);

    for (const char* key : {"itemID", "title", "analyzedPrice", "source", "pricingBasis"}) {
        Json missing = json;
        missing.erase(key);
        EXPECT_THROW(missing.get<EbayPricingCompSnapshot>(), std::exception) << key;
        missing[key] = 12.5;
        EXPECT_THROW(missing.get<EbayPricingCompSnapshot>(), std::exception) << key;
    }
}

TEST(EbayBrowseMarketSnapshot, TheStandInWithoutALookupKeepsOnlyItsQuery)
{
    const auto snapshot = EbayBrowseMarketSnapshot::empty("lego 10220");
    EXPECT_EQ(snapshot.query, "lego 10220");
    EXPECT_FALSE(snapshot.epidSearchExecuted || snapshot.keywordSearchExecuted);
    for (int count : {snapshot.epidReturnedListingCount, snapshot.keywordReturnedListingCount,
                      snapshot.epidKnownShippingListingCount, snapshot.keywordKnownShippingListingCount,
                      snapshot.totalListingCount, snapshot.analyzedListingCount, snapshot.epidListingCount,
                      snapshot.keywordListingCount, snapshot.mergedUniqueListingCount}) {
        EXPECT_EQ(count, 0);
    }
    for (const std::string* text :
         {&snapshot.pricingRangeLow, &snapshot.pricingRangeHigh, &snapshot.medianPrice, &snapshot.suggestedListPrice,
          &snapshot.quickSalePrice, &snapshot.premiumPrice, &snapshot.suggestedPriceLow, &snapshot.suggestedPriceHigh,
          &snapshot.freeShippingRate, &snapshot.dominantCondition, &snapshot.matchedItemID,
          &snapshot.itemIDMatchConfidence, &snapshot.itemIDMatchNote, &snapshot.resolvedEPID,
          &snapshot.epidLookupSource, &snapshot.catalogFieldValuesSource}) {
        EXPECT_EQ(*text, "");
    }
    EXPECT_TRUE(snapshot.pricingCompListings.empty());
    EXPECT_TRUE(snapshot.categoryEvidence.empty());
    EXPECT_TRUE(snapshot.catalogFieldValuesByFieldName.empty());
}

TEST(EbayListingTextRefinement, ComparesEveryPart)
{
    const EbayListingTextRefinement refinement{"Title", "query", "catalog query", "Description."};
    EXPECT_EQ(refinement, (EbayListingTextRefinement{"Title", "query", "catalog query", "Description."}));
    EXPECT_NE(refinement, (EbayListingTextRefinement{"Title", "query", "catalog query", "Description"}));
}

} // namespace
} // namespace quendral
