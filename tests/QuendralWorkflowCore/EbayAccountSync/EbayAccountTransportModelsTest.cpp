#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountTransportModels.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

EbayIdentityUserResponse identity(std::string_view body) { return parseJson(body).get<EbayIdentityUserResponse>(); }

TEST(EbayAccountTransportModelsTest, IdentityFieldsAreReadLenientlyUnderTheirFallbackKeys)
{
    const auto full = identity(R"({"userId":" u1 ","username":"seller","accountType":"BUSINESS",
                                   "registrationMarketplaceId":"EBAY_GB","status":"CONFIRMED"})");
    EXPECT_EQ(full.userId, "u1");
    EXPECT_EQ(full.username, "seller");
    EXPECT_EQ(full.accountType, "BUSINESS");
    EXPECT_EQ(full.registrationMarketplaceId, "EBAY_GB");

    EXPECT_EQ(identity(R"({"userId":"  ","ebayUserId":"e1"})").userId, "e1");
    EXPECT_EQ(identity(R"({"userID":"e2"})").userId, "e2");
    EXPECT_EQ(identity(R"({"user_id":"e3"})").userId, "e3");
    EXPECT_EQ(identity(R"({"userId":123456789012})").userId, "123456789012");
    EXPECT_EQ(identity(R"({"registrationMarketplaceID":"EBAY_US"})").registrationMarketplaceId, "EBAY_US");

    // Odd kinds are absent, never a failure; a body that is no object fails.
    const auto odd = identity(R"({"userId":{"id":1},"username":["a"],"accountType":null})");
    EXPECT_FALSE(odd.userId || odd.username || odd.accountType || odd.registrationMarketplaceId);
    EXPECT_EQ(identity(R"({"username":true})").username, "true");
    EXPECT_THROW(identity(R"(["u1"])"), JsonReadError);
}

} // namespace
} // namespace quendral
