#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayCredentialTestingCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "support/AppStoreFixture.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeEbayService.h"
#include "support/SmallDisk.h"

namespace quendral {
namespace {

constexpr std::string_view scope = "https://api.ebay.com/oauth/api_scope";

/// A secure store whose writes can be refused.
class RefusingSecureStore : public SecureValueStore {
public:
    bool refuseWrites = false;
    std::optional<Data> data(const std::string& key) override { return values_.data(key); }
    void set(const Data& value, const std::string& key) override
    {
        if (refuseWrites) throw std::runtime_error("The keyring is locked.");
        values_.set(value, key);
    }
    void removeValue(const std::string& key) override { values_.removeValue(key); }
    std::optional<std::vector<std::string>> keys() override { return values_.keys(); }

private:
    VolatileSecureValueStore values_;
};

struct AppStoreEbayAuthorizationTest : ::testing::Test, test_support::AppStoreFixture {
    FakeEbayService ebay;
    FakeEbayBrowseCatalog browse{ebay};
    const SellerWorkspaceID seller{EbayEnvironment::production, "t8xq2b9tkmn"};

    AppStoreEbayAuthorizationTest()
    {
        ebay.setDeveloperKeys({"app-id", "cert-id", "Seller-RuName"});
        ebay.issueRefreshToken("v^1.1#r^1#refresh", std::string(scope));
        addresses = AppServiceAddresses::allAt(ebay.origin());
    }

    static EbayOAuthEnvironmentCredentials credentials(std::string accessToken, std::string refreshToken)
    {
        EbayOAuthEnvironmentCredentials result;
        result.clientID = " app-id ";
        result.clientSecret = "cert-id";
        result.ruName = "Seller-RuName";
        result.accessToken = std::move(accessToken);
        result.refreshToken = std::move(refreshToken);
        result.scopes = std::string(scope);
        return result;
    }

    /// Runs `work` as a job of the store and waits for its outcome.
    template <class Work>
    auto runJob(Work work)
    {
        using Value = std::invoke_result_t<Work&, const AsyncJobs::Context&>;
        std::optional<Value> value;
        std::exception_ptr error;
        bool done = false;
        store().jobs().start([work](const AsyncJobs::Context& context) { return work(context); },
                             [&](Value result) { value.emplace(std::move(result)), done = true; },
                             [&](std::exception_ptr failure) { error = failure, done = true; });
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return done; }));
        if (error) std::rethrow_exception(error);
        return std::move(*value);
    }
    EbayCredentialTestResult testCredentials(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& given)
    {
        return runJob([this, environment, given](const AsyncJobs::Context& context) {
            return store().testEbayCredentials(context, environment, given);
        });
    }
    std::size_t refreshRequestCount() const
    {
        std::size_t count = 0;
        for (const RecordedRequest& sent : ebay.requests(FakeEbayService::tokenPath)) {
            if (sent.body.find("grant_type=refresh_token") != std::string::npos) ++count;
        }
        return count;
    }
    std::size_t identityRequestCount() const
    {
        std::size_t count = 0;
        for (const RecordedRequest& sent : ebay.requests()) count += sent.path.starts_with("/commerce/identity/");
        return count;
    }
    EbayOAuthSessionStore sessions() { return EbayOAuthSessionStore(secureStore); }
    void activateSeller()
    {
        SellerWorkspaceRegistry registry;
        registry.workspaces = {
            SellerWorkspaceSummary(seller, "vintage_finds_co", "INDIVIDUAL", "EBAY_US", false, {}, {}, std::nullopt)};
        store().commitSellerWorkspaceChange(registry);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID = seller;
        store().setProfile(profile);
    }
};

std::string messageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "<no error>";
}

TEST_F(AppStoreEbayAuthorizationTest, AnAcceptedTokenPassesAtOnceWithoutARefresh)
{
    ebay.acceptUserAccessToken("v^1.1#i^1#stored");
    const EbayCredentialTestResult result = testCredentials(EbayEnvironment::production,
                                                            credentials(" v^1.1#i^1#stored ", "v^1.1#r^1#refresh"));
    EXPECT_TRUE(result.isPassed()) << result.message;
    EXPECT_EQ(result.message, "Browse API app access succeeded. OAuth works for eBay user vintage_finds_co.");
    EXPECT_EQ(refreshRequestCount(), 0u);
    EXPECT_EQ(identityRequestCount(), 1u);
}

TEST_F(AppStoreEbayAuthorizationTest, ARejectedTokenIsRefreshedOnceTestedOnceMoreAndSaved)
{
    store();
    const EbayCredentialTestResult result = testCredentials(EbayEnvironment::production,
                                                            credentials("v^1.1#i^1#revoked", "v^1.1#r^1#refresh"));
    EXPECT_TRUE(result.isPassed()) << result.message;
    EXPECT_EQ(refreshRequestCount(), 1u);
    EXPECT_EQ(identityRequestCount(), 2u);

    const auto pending = sessions().pendingSession(EbayEnvironment::production);
    ASSERT_TRUE(pending) << "no workspace yet: the refreshed session waits as pending";
    EXPECT_TRUE(ebay.acceptsUserAccessToken(pending->accessToken));
    EXPECT_EQ(store().profile().ebayProductionCredentials.clientID, "app-id");
    const std::string profileFile = files::readTextFile(appFolder / "profile.json");
    ASSERT_FALSE(profileFile.empty());
    EXPECT_EQ(profileFile.find(pending->accessToken), std::string::npos) << "no token in profile.json";
    EXPECT_EQ(profileFile.find("v^1.1#r^1#refresh"), std::string::npos);
    EXPECT_FALSE(store().lastErrorMessage());
}

TEST_F(AppStoreEbayAuthorizationTest, WhatCannotBeCuredByARefreshFailsWithItsOwnError)
{
    store();
    const std::string noRefreshToken = messageOf(
        [&] { testCredentials(EbayEnvironment::production, credentials("v^1.1#i^1#revoked", "")); });
    EXPECT_NE(noRefreshToken.find("nvalid access token"), std::string::npos)
        << "without a refresh token the 401 is thrown unchanged: " << noRefreshToken;
    EXPECT_EQ(refreshRequestCount(), 0u);

    const std::string refreshFailure = messageOf(
        [&] { testCredentials(EbayEnvironment::production, credentials("v^1.1#i^1#revoked", "v^1.1#r^1#unknown")); });
    EXPECT_EQ(refreshRequestCount(), 1u);
    EXPECT_EQ(identityRequestCount(), 2u) << "no second test after a failed refresh";
    EXPECT_EQ(refreshFailure.find("Invalid access token"), std::string::npos) << refreshFailure;
}

TEST_F(AppStoreEbayAuthorizationTest, RefreshedTokensAreFiledWhereTheSellersSessionLives)
{
    struct Case {
        const char* name;
        bool pendingSignIn;
        bool activeWorkspace;
        bool filedPending;
    };
    const Case cases[] = {
        {"a sign-in under way", true, true, true},
        {"an active workspace", false, true, false},
        {"neither", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sessions().savePendingSession(std::nullopt, EbayEnvironment::production);
        sessions().saveWorkspaceSession(std::nullopt, seller);
        if (c.pendingSignIn) {
            sessions().savePendingSession(credentials("v^1.1#i^1#old", "v^1.1#r^1#refresh").sessionState(),
                                          EbayEnvironment::production);
        }
        if (c.activeWorkspace) {
            activateSeller();
        } else {
            store().commitSellerWorkspaceChange({});
        }
        const EbayOAuthEnvironmentCredentials ready = runJob([this](const AsyncJobs::Context& context) {
            return store().ensureEbayAuthorizationReadyForRun(context, EbayEnvironment::production,
                                                              credentials("", "v^1.1#r^1#refresh"));
        });
        EXPECT_EQ(ready.accessToken, ebay.issuedTokens().back());
        const auto filed = c.filedPending ? sessions().pendingSession(EbayEnvironment::production)
                                          : sessions().workspaceSession(seller);
        const auto other = c.filedPending ? sessions().workspaceSession(seller)
                                          : sessions().pendingSession(EbayEnvironment::production);
        ASSERT_TRUE(filed);
        EXPECT_EQ(filed->accessToken, ready.accessToken);
        EXPECT_FALSE(other && other->accessToken == ready.accessToken);
    }
}

TEST_F(AppStoreEbayAuthorizationTest, ATokenWithTimeLeftIsUsedAsItIsAndNothingIsSaved)
{
    EbayOAuthEnvironmentCredentials fresh = credentials("v^1.1#i^1#fresh", "v^1.1#r^1#refresh");
    fresh.accessTokenExpiresAt = now + std::chrono::seconds(121);
    const EbayOAuthEnvironmentCredentials ready = runJob([this, fresh](const AsyncJobs::Context& context) {
        return store().ensureEbayAuthorizationReadyForRun(context, EbayEnvironment::production, fresh);
    });
    EXPECT_EQ(ready.accessToken, "v^1.1#i^1#fresh");
    EXPECT_EQ(refreshRequestCount(), 0u);
    EXPECT_FALSE(sessions().pendingSession(EbayEnvironment::production));
}

TEST_F(AppStoreEbayAuthorizationTest, ARefusedSaveIsReportedAndTheRefreshedTokenStillServes)
{
    auto refusing = std::make_shared<RefusingSecureStore>();
    secureStore = refusing;
    store();
    refusing->refuseWrites = true;
    const UserProfile before = store().profile();
    const EbayOAuthEnvironmentCredentials ready = runJob([this](const AsyncJobs::Context& context) {
        return store().ensureEbayAuthorizationReadyForRun(context, EbayEnvironment::sandbox,
                                                          credentials("", "v^1.1#r^1#refresh"));
    });
    EXPECT_EQ(ready.accessToken, ebay.issuedTokens().back());
    EXPECT_EQ(store().lastErrorMessage(), "Failed to save updated eBay OAuth credentials: The keyring is locked.");
    EXPECT_EQ(store().profile(), before) << "nothing published after the session failed to save";

    refusing->refuseWrites = false;
    store().persistEbayCredentials(ready, EbayEnvironment::sandbox);
    EXPECT_EQ(store().profile().ebaySandboxCredentials.clientID, "app-id");
    EXPECT_EQ(store().profile().ebayProductionCredentials, before.ebayProductionCredentials)
        << "sandbox credentials never change production's";
}

// A refreshed token kept on a disk that has filled: the seller is told the
// true cause, without the profile's path, and the token still serves the run.
TEST_F(AppStoreEbayAuthorizationTest, ARefreshedTokenOnAFullDiskIsToldAsAFullDisk)
{
    store();
    const test_support::SmallDisk disk(appFolder, "size=64k");
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    store().saveProfileToDisk();
    const std::string before = files::readTextFile(appFolder / "profile.json");
    {
        // Every byte the disk has left.
        std::ofstream filler(appFolder / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {}
    }

    const EbayOAuthEnvironmentCredentials ready = runJob([this](const AsyncJobs::Context& context) {
        return store().ensureEbayAuthorizationReadyForRun(context, EbayEnvironment::sandbox,
                                                          credentials("", "v^1.1#r^1#refresh"));
    });

    EXPECT_EQ(ready.accessToken, ebay.issuedTokens().back());
    EXPECT_EQ(store().lastErrorMessage().value_or(""),
              "Failed to save updated eBay OAuth credentials: No space left on device");
    EXPECT_EQ(files::readTextFile(appFolder / "profile.json"), before) << "the profile on disk stays";
}

TEST_F(AppStoreEbayAuthorizationTest, RefreshedCredentialsComeBackFromTheRealSecretServiceAtTheNextLaunch)
{
    useRealSecretService();
    activateSeller();
    const EbayOAuthEnvironmentCredentials ready = runJob([this](const AsyncJobs::Context& context) {
        return store().ensureEbayAuthorizationReadyForRun(context, EbayEnvironment::production,
                                                          credentials("", "v^1.1#r^1#refresh"));
    });
    AppStore& reopened = reopenStore();
    const EbayOAuthEnvironmentCredentials shown = reopened.mergedEbayCredentialsForEditing(EbayEnvironment::production);
    EXPECT_EQ(shown.accessToken, ready.accessToken);
    EXPECT_EQ(shown.clientSecret, "cert-id");
    removeRealSecrets();
}

} // namespace
} // namespace quendral
