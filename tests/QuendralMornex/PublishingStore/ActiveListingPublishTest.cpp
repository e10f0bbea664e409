#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PublishingStore/PublishingStore.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"

namespace quendral {
namespace {

struct ActiveListingPublishTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    ActiveListingPublishTest()
    {
        account.setPolicies("fulfillment", R"({"total":1,"fulfillmentPolicies":[{"fulfillmentPolicyId":"611",
            "name":"Ground","marketplaceId":"EBAY_US"}]})");
        account.setPolicies("payment", R"({"total":1,"paymentPolicies":[{"paymentPolicyId":"612",
            "name":"Immediate pay","marketplaceId":"EBAY_US","immediatePay":true}]})");
        account.setPolicies("return", R"({"total":1,"returnPolicies":[{"returnPolicyId":"613",
            "name":"30 days","marketplaceId":"EBAY_US"}]})");
        account.setLocations(R"([{"merchantLocationKey":"home","name":"Home","merchantLocationStatus":"ENABLED",
            "locationTypes":["WAREHOUSE"],"location":{"address":{"city":"Portland","stateOrProvince":"OR",
            "postalCode":"97201","country":"US"}}}])");
    }

    /// Complete, opted-in account data of the seller's marketplace, synced `age` ago.
    EbayAccountDataSnapshot cacheAccount(std::chrono::seconds age)
    {
        EbayAccountDataSnapshot cached;
        cached.syncedAt = now - age;
        cached.identity = {sellerID, "vintage_finds_co", "INDIVIDUAL", "EBAY_US"};
        cached.sellerProfileOptedIn = true;
        cached.policies.marketplaceID = "EBAY_US";
        cached.policies.fulfillmentPolicies = {{"1", "Old ground", "", "EBAY_US", {}, {}}};
        cached.policies.paymentPolicies = {{"2", "Old pay", "", "EBAY_US", {}, {}}};
        cached.policies.returnPolicies = {{"3", "Old returns", "", "EBAY_US", {}, {}}};
        cached.inventoryLocations = {EbayInventoryLocationSummary{.merchantLocationKey = "old"}};
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, cached}});
        return cached;
    }
    static ListingEditorSnapshot edit(EbayDraftPublishStructureMode mode)
    {
        ListingEditorSnapshot snapshot;
        snapshot.publishStructureMode = mode;
        snapshot.title = "Vintage Pyrex Mixing Bowl Set";
        return snapshot;
    }
    std::vector<std::string> refreshAccount(const ListingEditorSnapshot& snapshot, bool withLogger = true)
    {
        auto lines = std::make_shared<std::vector<std::string>>();
        run([&](const AsyncJobs::Context& context) {
            store().publishing()->refreshEbayAccountDataForLiveBusinessPolicyPublishIfNeeded(
                context, snapshot, EbayEnvironment::production,
                withLogger ? std::function<void(const std::string&)>(
                                 [lines](const std::string& line) { lines->push_back(line); })
                           : std::function<void(const std::string&)>());
            return 0;
        });
        return *lines;
    }
    std::size_t accountRequests() const { return ebay.requests(FakeEbayAccount::policyPath("payment")).size(); }
};

TEST_F(ActiveListingPublishTest, ALegacyEditNeverLooksAtTheAccountDataNorTheMarketplace)
{
    // No seller workspace at all: the marketplace check would refuse.
    EXPECT_TRUE(refreshAccount(edit(EbayDraftPublishStructureMode::legacyTrading)).empty());
    EXPECT_EQ(accountRequests(), 0u);
}

TEST_F(ActiveListingPublishTest, CompleteDataIsKeptForADayThenDownloadedStoredAndPublished)
{
    signIn();
    cacheAccount(std::chrono::seconds(86399));
    store().setLastErrorMessage(MessageSource::accountSync, "earlier failure");
    EXPECT_TRUE(refreshAccount(edit(EbayDraftPublishStructureMode::businessPolicies)).empty());
    EXPECT_EQ(accountRequests(), 0u);

    cacheAccount(std::chrono::seconds(86400));
    const auto lines = refreshAccount(edit(EbayDraftPublishStructureMode::businessPolicies));
    EXPECT_EQ(accountRequests(), 1u);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Refreshing eBay account data before live business-policy publish because cached account "
                        "data is older than 24 hours.");
    EXPECT_EQ(lines[1], "eBay account refresh before live publish attempt 1 of 4.");
    EXPECT_EQ(lines.back(), "Live business-policy publish account refresh succeeded.");
    for (const auto& line : lines) EXPECT_EQ(line.find(accessToken), std::string::npos) << line;

    const auto stored = store().ebayAccount()->ebayAccountDataByEnvironment().at(EbayEnvironment::production);
    EXPECT_EQ(stored.policies.paymentPolicies.at(0).policyID, "612");
    EXPECT_EQ(stored.inventoryLocations.at(0).merchantLocationKey, "home");
    EXPECT_EQ(store().ebaySnapshotStore().loadAccountData(EbayEnvironment::production), stored);
    EXPECT_FALSE(store().lastErrorMessage());
}

TEST_F(ActiveListingPublishTest, TheReasonIsLoggedBeforeTheUserTokenRefusalWhichComesFirst)
{
    signIn();
    // Developer keys without a secret and a workspace without a session.
    UserProfile profile = store().profile();
    profile.ebayProductionCredentials.clientSecret = "";
    store().setProfile(profile);
    EbayOAuthSessionStore(secureStore)
        .saveWorkspaceSession({}, SellerWorkspaceID(EbayEnvironment::production, sellerID));

    struct Case {
        std::function<void()> cache;
        std::string reason;
    };
    const Case cases[] = {
        {[] {}, "cached account data is missing"},
        {[this] {
             auto cached = cacheAccount(std::chrono::seconds(60));
             cached.policies.paymentPolicies.clear();
             store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, cached}});
         },
         "cached account data is incomplete"},
        {[this] {
             auto cached = cacheAccount(std::chrono::seconds(60));
             cached.sellerProfileOptedIn = false;
             cached.policies.fulfillmentPolicies.clear();
             cached.inventoryLocations.clear();
             store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, cached}});
         },
         "cached account data says business policies are unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        store().ebayAccount()->setEbayAccountDataByEnvironment({});
        c.cache();
        auto lines = std::make_shared<std::vector<std::string>>();
        const std::string message = messageOf([&] {
            run([&](const AsyncJobs::Context& context) {
                store().publishing()->refreshEbayAccountDataForLiveBusinessPolicyPublishIfNeeded(
                    context, edit(EbayDraftPublishStructureMode::businessPolicies), EbayEnvironment::production,
                    [lines](const std::string& line) { lines->push_back(line); });
                return 0;
            });
        });
        EXPECT_EQ(message, "Authorize eBay OAuth before publishing live business-policy listings.");
        EXPECT_EQ(*lines, std::vector<std::string>{"Refreshing eBay account data before live business-policy "
                                                   "publish because " +
                                                   c.reason + "."});
    }
    EXPECT_EQ(accountRequests(), 0u);
}

TEST_F(ActiveListingPublishTest, AFailedDownloadSaysTheDataMustRefreshFirstAndChangesNothing)
{
    signIn();
    const auto cached = cacheAccount(std::chrono::seconds(90000));
    ebay.enqueue("GET", FakeEbayAccount::policyPath("payment"),
                 FakeEbayService::restErrors(400, {{20400, "Invalid request."}}));
    const std::string message = messageOf(
        [&] { refreshAccount(edit(EbayDraftPublishStructureMode::businessPolicies), false); });
    EXPECT_EQ(message.rfind("API request failed (-1): eBay account data must refresh successfully before publishing "
                            "a live business-policy listing. ",
                            0),
              0u)
        << message;
    EXPECT_EQ(store().ebayAccount()->ebayAccountDataByEnvironment().at(EbayEnvironment::production), cached);
}

} // namespace
} // namespace quendral
