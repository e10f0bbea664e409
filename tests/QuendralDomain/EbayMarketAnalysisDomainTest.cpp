#include "QuendralDomain/EbayMarketAnalysisDomain.h"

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

} // namespace
} // namespace quendral
