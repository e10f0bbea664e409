#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"
#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

TEST(EbayDraftDefaultsTest, MissingKeysAndNullsReadAsEmpty)
{
    EXPECT_EQ(parseJson("{}").get<EbayDraftDefaults>(), EbayDraftDefaults::empty());
    const auto defaults = parseJson(R"({"fulfillmentPolicyID": null, "legacyCountry": "GB", "somethingNewer": 3})")
                              .get<EbayDraftDefaults>();
    EXPECT_EQ(defaults.fulfillmentPolicyID, "");
    EXPECT_EQ(defaults.legacyCountry, "GB");
    EXPECT_FALSE(defaults.legacyShippingDetails);
}

TEST(EbayDraftDefaultsTest, AWrongTypeFailsTheRecord)
{
    EXPECT_THROW((void)parseJson(R"({"legacyDispatchTimeMax": 2})").get<EbayDraftDefaults>(), JsonReadError);
}

TEST(EbayDraftDefaultsTest, WritesAllTextsAndShippingDetailsOnlyWhenPresent)
{
    EbayDraftDefaults defaults;
    defaults.paymentPolicyID = "P1";
    const Json json = defaults;
    EXPECT_EQ(json.size(), 15u);
    EXPECT_FALSE(json.contains("legacyShippingDetails"));
    EXPECT_EQ(json.at("legacyReturnWindow"), "");
    EXPECT_EQ(json.get<EbayDraftDefaults>(), defaults);

    EbayDraftDefaults withDetails = defaults;
    withDetails.legacyShippingDetails = TradingShippingDetailsSnapshot{};
    withDetails.legacyShippingDetails->shippingType = "Flat";
    EXPECT_NE(withDetails, defaults);
    const Json detailsJson = withDetails;
    EXPECT_TRUE(detailsJson.contains("legacyShippingDetails"));
    EXPECT_EQ(detailsJson.get<EbayDraftDefaults>(), withDetails);
}

} // namespace
} // namespace quendral
