#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>

#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Json.h"
#include "support/RequiredKeys.h"

namespace quendral {
namespace {

TEST(SellerWorkspaceIDTest, InitializerTrimsButKeepsCase)
{
    const SellerWorkspaceID id(EbayEnvironment::sandbox, " SellerOne42\n");
    EXPECT_EQ(id.userID, "SellerOne42");
    EXPECT_EQ(id.id(), "sandbox::sellerone42");
    EXPECT_EQ(id.storageUserComponent(), "SellerOne42");
}

TEST(SellerWorkspaceIDTest, CaseVariantsAreUnequalButShareTheKey)
{
    const SellerWorkspaceID upper(EbayEnvironment::production, "Ann");
    const SellerWorkspaceID lower(EbayEnvironment::production, "ann");
    EXPECT_NE(upper, lower);
    EXPECT_EQ(upper.id(), lower.id());
    EXPECT_EQ(upper.id(), "production::ann");
    EXPECT_NE(SellerWorkspaceID(EbayEnvironment::sandbox, "ann"), lower);
}

TEST(SellerWorkspaceIDTest, StorageComponentKeepsSafeCharactersAsTheyAre)
{
    for (const char* userID : {"ann_b-2", "Ünïcødé名前", "seller123"}) {
        EXPECT_EQ(SellerWorkspaceID(EbayEnvironment::production, userID).storageUserComponent(), userID);
    }
    EXPECT_EQ(SellerWorkspaceID(EbayEnvironment::production, "   ").storageUserComponent(), "unknown-user");
}

TEST(SellerWorkspaceIDTest, ReplacedCharactersAddADigestSoIdsNeverShareAFolder)
{
    const auto component = [](const char* userID) {
        return SellerWorkspaceID(EbayEnvironment::production, userID).storageUserComponent();
    };
    EXPECT_EQ(component("ann.b"), "ann_b-" + crypto::sha256Hex("ann.b").substr(0, 8));
    EXPECT_EQ(component(".."), "__-" + crypto::sha256Hex("..").substr(0, 8));
    EXPECT_EQ(component("a b/c!"), "a_b_c_-" + crypto::sha256Hex("a b/c!").substr(0, 8));

    const char* collidingBefore[] = {"ann.b", "ann_b", "ann b", "ann/b"};
    std::set<std::string> components;
    for (const char* userID : collidingBefore) components.insert(component(userID));
    EXPECT_EQ(components.size(), std::size(collidingBefore));
}

TEST(SellerWorkspaceIDTest, LongIdsAreCutWithinAFolderNameAndStayApart)
{
    const auto component = [](const std::string& userID) {
        return SellerWorkspaceID(EbayEnvironment::production, userID).storageUserComponent();
    };
    const std::string longId(300, 'a');
    EXPECT_EQ(component(longId), std::string(191, 'a') + "-" + crypto::sha256Hex(longId).substr(0, 8));
    EXPECT_EQ(component(std::string(200, 'a')), std::string(200, 'a')); // fits: kept as it is
    EXPECT_NE(component(longId + "x"), component(longId + "y"));

    // Cut between characters, never inside one, and the digest added once.
    std::string accented;
    for (int i = 0; i < 150; ++i) accented += "e\u0301"; // 3 bytes each
    const std::string cut = component(accented + ".");
    EXPECT_LE(cut.size(), 200u);
    EXPECT_EQ(cut, [&] {
        std::string kept;
        for (int i = 0; i < 63; ++i) kept += "e\u0301";
        return kept + "-" + crypto::sha256Hex(accented + ".").substr(0, 8);
    }());
}

TEST(SellerWorkspaceIDTest, DecodingTakesValuesAsTheyStand)
{
    const auto id = parseJson(R"({"environment": "production", "userID": "  ann  "})").get<SellerWorkspaceID>();
    EXPECT_EQ(id.userID, "  ann  ");
    EXPECT_EQ(Json(id).get<SellerWorkspaceID>(), id);
    EXPECT_THROW((void)parseJson(R"({"environment": "production"})").get<SellerWorkspaceID>(), JsonReadError);
    EXPECT_ANY_THROW((void)parseJson(R"({"environment": "live", "userID": "a"})").get<SellerWorkspaceID>());
}

SellerWorkspaceSummary summary()
{
    return SellerWorkspaceSummary(SellerWorkspaceID(EbayEnvironment::production, "ann"), "Ann", "INDIVIDUAL", "EBAY_GB",
                                  true, date::fromUnixSeconds(1'700'000'000), date::fromUnixSeconds(1'700'100'000),
                                  date::fromUnixSeconds(1'700'050'000));
}

TEST(SellerWorkspaceSummaryTest, RoundTripsAndLeavesOutAnAbsentSyncTime)
{
    const auto value = summary();
    EXPECT_EQ(Json(value).get<SellerWorkspaceSummary>(), value);
    EXPECT_EQ(value.id(), "production::ann");

    Json json = value;
    json.erase("lastSyncedAt");
    const auto withoutSync = json.get<SellerWorkspaceSummary>();
    EXPECT_FALSE(withoutSync.lastSyncedAt);
    EXPECT_FALSE(Json(withoutSync).contains("lastSyncedAt"));

    EXPECT_TRUE(test::failsWithoutEachKey<SellerWorkspaceSummary>(
        value, {"workspaceID", "username", "accountType", "registrationMarketplaceID", "sellerProfileOptedIn",
                "createdAt", "lastUsedAt"}));
}

TEST(SellerWorkspaceSummaryTest, DisplayUsernameFallsBackToTheUserId)
{
    auto value = summary();
    value.username = "  Ann Smith \n";
    EXPECT_EQ(value.displayUsername(), "Ann Smith");
    value.username = "   ";
    EXPECT_EQ(value.displayUsername(), "ann");
}

TEST(SellerWorkspaceSummaryTest, BuiltFromAnAccountSnapshot)
{
    EbayAccountDataSnapshot snapshot;
    snapshot.environment = EbayEnvironment::sandbox;
    snapshot.syncedAt = date::fromUnixSeconds(1'765'000'000);
    snapshot.identity = {"  Seller1 \n", " Seller One ", "BUSINESS", "EBAY_AU "};
    snapshot.sellerProfileOptedIn = true;
    const auto created = date::fromUnixSeconds(1'700'000'000);
    const auto used = date::fromUnixSeconds(1'766'000'000);

    const SellerWorkspaceSummary value(snapshot, created, used);
    EXPECT_EQ(value.workspaceID, SellerWorkspaceID(EbayEnvironment::sandbox, "Seller1"));
    EXPECT_EQ(value.workspaceID.userID, "Seller1");
    EXPECT_EQ(value.username, " Seller One ");
    EXPECT_EQ(value.registrationMarketplaceID, "EBAY_AU ");
    EXPECT_TRUE(value.sellerProfileOptedIn);
    EXPECT_EQ(value.createdAt, created);
    EXPECT_EQ(value.lastUsedAt, used);
    EXPECT_EQ(value.lastSyncedAt, snapshot.syncedAt);
}

TEST(SellerWorkspaceLocalStateTest, EveryKeyIsOptional)
{
    EXPECT_EQ(parseJson("{}").get<SellerWorkspaceLocalState>(), SellerWorkspaceLocalState::empty());

    const auto seeded = parseJson(R"({"hasSeededLegacyDraftDefaults": true})").get<SellerWorkspaceLocalState>();
    EXPECT_TRUE(seeded.hasSeededLegacyDraftDefaults);
    EXPECT_EQ(seeded.draftDefaults, EbayDraftDefaults::empty());
    EXPECT_TRUE(seeded.favoriteDraftCategories.empty());

    SellerWorkspaceLocalState state;
    state.draftDefaults.paymentPolicyID = "P1";
    state.favoriteDraftCategories = {{"2", "B"}, {"1", "A"}};
    const Json json = state;
    EXPECT_EQ(json.size(), 3u);
    EXPECT_EQ(json.get<SellerWorkspaceLocalState>(), state);

    EXPECT_THROW(
        (void)parseJson(R"({"favoriteDraftCategories": [{"categoryID": "1"}]})").get<SellerWorkspaceLocalState>(),
        JsonReadError);
}

TEST(SellerWorkspaceRegistryTest, BothKeysAreRequired)
{
    const SellerWorkspaceRegistry registry{{summary()}, {EbayEnvironment::production}};
    const Json json = registry;
    EXPECT_EQ(json.at("pendingMigrationEnvironments"), Json::array({"production"}));
    EXPECT_EQ(json.get<SellerWorkspaceRegistry>(), registry);

    EXPECT_THROW((void)parseJson(R"({"workspaces": []})").get<SellerWorkspaceRegistry>(), JsonReadError);
    EXPECT_THROW((void)parseJson(R"({"pendingMigrationEnvironments": []})").get<SellerWorkspaceRegistry>(),
                 JsonReadError);
    EXPECT_EQ(parseJson(R"({"workspaces": [], "pendingMigrationEnvironments": []})").get<SellerWorkspaceRegistry>(),
              SellerWorkspaceRegistry::empty());

    Json brokenEntry = json;
    brokenEntry["workspaces"][0].erase("username");
    EXPECT_THROW((void)brokenEntry.get<SellerWorkspaceRegistry>(), JsonReadError);
}

TEST(SellerWorkspaceRegistryTest, UpsertAppendsNewWorkspacesAndMergesKnownOnesInPlace)
{
    const Date t1 = date::fromUnixSeconds(1'700'000'000);
    const Date t2 = t1 + std::chrono::hours(1);
    const Date t3 = t1 + std::chrono::hours(2);
    SellerWorkspaceRegistry registry;
    registry.upsertSellerWorkspaceSummary(
        {{EbayEnvironment::production, "ann"}, "Ann", "individual", "EBAY_US", false, t1, t2, t1});
    // The same eBay user in the sandbox is another workspace, and so is another letter case.
    registry.upsertSellerWorkspaceSummary({{EbayEnvironment::sandbox, "ann"}, "", "", "", false, t1, t1, {}});
    registry.upsertSellerWorkspaceSummary({{EbayEnvironment::production, "Ann"}, "", "", "", false, t1, t1, {}});
    ASSERT_EQ(registry.workspaces.size(), 3u);

    // An older last use and no sync time keep the entry's; its creation time never changes.
    registry.upsertSellerWorkspaceSummary(
        {{EbayEnvironment::production, "ann"}, "Ann B", "business", "EBAY_GB", true, t3, t1, std::nullopt});
    const SellerWorkspaceSummary& merged = registry.workspaces.front();
    EXPECT_EQ(merged.username, "Ann B");
    EXPECT_EQ(merged.accountType, "business");
    EXPECT_EQ(merged.registrationMarketplaceID, "EBAY_GB");
    EXPECT_TRUE(merged.sellerProfileOptedIn);
    EXPECT_EQ(merged.createdAt, t1);
    EXPECT_EQ(merged.lastUsedAt, t2);
    EXPECT_EQ(merged.lastSyncedAt, t1);

    registry.upsertSellerWorkspaceSummary(
        {{EbayEnvironment::production, "ann"}, "Ann B", "business", "EBAY_GB", true, t1, t3, t3});
    EXPECT_EQ(registry.workspaces.front().lastUsedAt, t3);
    EXPECT_EQ(registry.workspaces.front().lastSyncedAt, t3);
    EXPECT_EQ(registry.workspaces.size(), 3u);
    EXPECT_EQ(registry.workspaces[1].workspaceID.environment, EbayEnvironment::sandbox);
}

} // namespace
} // namespace quendral
