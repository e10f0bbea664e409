#include <gtest/gtest.h>

#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Json.h"
#include "support/RequiredKeys.h"

namespace quendral {
namespace {

EbayPolicySummary policy(const char* id)
{
    return {id, std::string("Policy ") + id, "", "EBAY_US", {"ALL_EXCLUDING_MOTORS_VEHICLES"}, {"Ships in 1 day"}};
}

EbayAccountDataSnapshot snapshot()
{
    EbayAccountDataSnapshot value;
    value.environment = EbayEnvironment::sandbox;
    value.syncedAt = date::fromUnixSeconds(1'765'000'000);
    value.identity = {"seller1", "Seller One", "BUSINESS", "EBAY_US"};
    value.sellerProfileOptedIn = true;
    value.policies = {"EBAY_US", {policy("F1")}, {policy("P1")}, {policy("R1"), policy("R2")}};
    value.storeCategories = {{"10", "Toys", 1, 2, std::nullopt}, {"11", "Cars", 2, 1, "10"}};
    value.storeCategoriesStatusMessage = "";
    value.inventoryLocations = {
        {"WH1", "Warehouse", "1 Main St", "", "Springfield", "IL", "62701", "US", {"WAREHOUSE"}, "ENABLED"}};
    value.inventoryLocationsStatusMessage = "Loaded 1 location.";
    return value;
}

TEST(EbayAccountDataSnapshotTest, RoundTripsAndWritesEveryKey)
{
    const auto value = snapshot();
    const Json json = value;
    EXPECT_EQ(json.size(), 9u);
    EXPECT_EQ(json.at("environment"), "sandbox");
    EXPECT_EQ(json.at("syncedAt"), date::iso8601(value.syncedAt));
    EXPECT_EQ(json.get<EbayAccountDataSnapshot>(), value);
    EXPECT_EQ(value.policies.returnPolicies[1].id(), "R2");
    EXPECT_EQ(value.storeCategories[0].id(), "10");
    EXPECT_EQ(value.inventoryLocations[0].id(), "WH1");
}

TEST(EbayAccountDataSnapshotTest, OptInOfOlderFilesFollowsThePolicies)
{
    Json json = snapshot();
    json.erase("sellerProfileOptedIn");
    json["policies"]["fulfillmentPolicies"] = Json::array();
    json["policies"]["returnPolicies"] = Json::array();
    EXPECT_TRUE(json.get<EbayAccountDataSnapshot>().sellerProfileOptedIn);

    json["policies"]["paymentPolicies"] = Json::array();
    EXPECT_FALSE(json.get<EbayAccountDataSnapshot>().sellerProfileOptedIn);

    // A stored flag wins over the policies.
    json["sellerProfileOptedIn"] = true;
    EXPECT_TRUE(json.get<EbayAccountDataSnapshot>().sellerProfileOptedIn);
}

TEST(EbayAccountDataSnapshotTest, ListsAndStatusMessagesDefaultToEmptyAndAreWrittenBack)
{
    Json json = snapshot();
    for (const char* key :
         {"storeCategories", "storeCategoriesStatusMessage", "inventoryLocations", "inventoryLocationsStatusMessage"}) {
        json.erase(key);
    }
    const auto value = json.get<EbayAccountDataSnapshot>();
    EXPECT_TRUE(value.storeCategories.empty());
    EXPECT_TRUE(value.inventoryLocations.empty());
    EXPECT_EQ(value.storeCategoriesStatusMessage, "");
    EXPECT_EQ(value.inventoryLocationsStatusMessage, "");
    const Json written = value;
    EXPECT_EQ(written.at("storeCategories"), Json::array());
    EXPECT_EQ(written.at("inventoryLocationsStatusMessage"), "");
}

TEST(EbayAccountDataSnapshotTest, CoreKeysAndEveryLocationKeyAreRequired)
{
    EXPECT_TRUE(test::failsWithoutEachKey<EbayAccountDataSnapshot>(
        snapshot(), {"environment", "syncedAt", "identity", "policies"}));
    Json json = snapshot();
    json["inventoryLocations"][0].erase("addressLine2");
    EXPECT_THROW((void)json.get<EbayAccountDataSnapshot>(), JsonReadError);

    Json badEnvironment = snapshot();
    badEnvironment["environment"] = "Sandbox";
    EXPECT_ANY_THROW((void)badEnvironment.get<EbayAccountDataSnapshot>());
}

TEST(EbayAccountDataSnapshotTest, StoreCategoryParentIsWrittenOnlyWhenSet)
{
    const Json json = snapshot();
    EXPECT_FALSE(json["storeCategories"][0].contains("parentCategoryID"));
    EXPECT_EQ(json["storeCategories"][1].at("parentCategoryID"), "10");
    const auto read = parseJson(R"({"categoryID": "10", "name": "Toys"})").get<EbayStoreCategorySummary>();
    EXPECT_FALSE(read.parentCategoryID);
    EXPECT_FALSE(read.level);
    EXPECT_FALSE(read.order);
}

TEST(EbayAccountDataSnapshotTest, PolicyOrderCounts)
{
    auto reordered = snapshot();
    std::swap(reordered.policies.returnPolicies[0], reordered.policies.returnPolicies[1]);
    EXPECT_NE(reordered, snapshot());
}

} // namespace
} // namespace quendral
