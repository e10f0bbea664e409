#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingOptionDomain.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using namespace EbayLegacyReturnWindowOptionCatalog;

TEST(EbayLegacyReturnWindowOptionCatalogTest, ActiveOptionsInOrder)
{
    const std::vector<EbayLegacyTradingOption> expected{
        {"Days_14", "14 days"}, {"Days_30", "30 days"}, {"Days_60", "60 days"}};
    EXPECT_EQ(activeOptions(), expected);
}

TEST(EbayLegacyReturnWindowOptionCatalogTest, ActiveValuesMatchCodesOnly)
{
    for (const char* active : {" days_30 ", "DAYS_60", "Days_14\n"}) EXPECT_TRUE(isActiveValue(active)) << active;
    for (const char* inactive : {"Days_21", "30 days", "", "   ", "Days_30x"}) {
        EXPECT_FALSE(isActiveValue(inactive)) << inactive;
    }
}

} // namespace
} // namespace quendral
