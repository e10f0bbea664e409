#include "QuendralDomain/TradingCatalogs/EbayLegacyReturnPolicyMetadataDomain.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

EbayLegacyReturnPolicyCategoryPolicy policy()
{
    EbayLegacyReturnPolicyCategoryPolicy p;
    p.marketplaceID = "EBAY_US";
    p.categoryID = "11450";
    p.returnPolicyRequired = true;
    p.domestic = {true, {"MoneyBack", "MoneyBackOrReplacement"}, {"Days_30", "Days_60"}, {"Buyer", "Seller"}, true};
    p.international = {false, {}, {}, {}, false};
    p.syncedAt = *date::parseIso8601("2026-03-01T10:00:00Z");
    return p;
}

TEST(EbayLegacyReturnPolicyMetadataDomainTest, RefundOptionLabels)
{
    using EbayLegacyReturnPolicyOptionResolver::refundOptionLabel;
    EXPECT_EQ(refundOptionLabel("MoneyBack"), "Money back");
    EXPECT_EQ(refundOptionLabel("  MONEYBACKORREPLACEMENT "), "Money back or replacement");
    EXPECT_EQ(refundOptionLabel(" StoreCredit "), "StoreCredit");
    EXPECT_EQ(refundOptionLabel(" \n"), "");
}

TEST(EbayLegacyReturnPolicyMetadataDomainTest, JsonRoundTripAndStrictReading)
{
    const Json json = policy();
    EXPECT_EQ(json.get<EbayLegacyReturnPolicyCategoryPolicy>(), policy());

    Json noRequired = json;
    noRequired.erase("returnPolicyRequired");
    EXPECT_THROW(noRequired.get<EbayLegacyReturnPolicyCategoryPolicy>(), JsonReadError);
    Json ruleSetWithoutDescription = json;
    ruleSetWithoutDescription["international"].erase("descriptionEnabled");
    EXPECT_THROW(ruleSetWithoutDescription.get<EbayLegacyReturnPolicyCategoryPolicy>(), JsonReadError);
}

TEST(EbayLegacyReturnPolicyMetadataDomainTest, SyncTimeTakesPartInEquality)
{
    auto later = policy();
    later.syncedAt += std::chrono::seconds(1);
    EXPECT_NE(later, policy());
}

} // namespace
} // namespace quendral
