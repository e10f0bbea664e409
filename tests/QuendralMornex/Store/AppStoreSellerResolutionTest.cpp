#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "support/AppStoreFixture.h"
#include "support/FakeEbayService.h"

namespace quendral {
namespace {

std::string messageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "<no error>";
}

/// A secure store whose reads of one key fail.
class UnreadableKeyStore : public SecureValueStore {
public:
    std::string unreadableKey;
    std::optional<Data> data(const std::string& key) override
    {
        if (key == unreadableKey) throw std::runtime_error("The keyring is locked.");
        return values_.data(key);
    }
    void set(const Data& value, const std::string& key) override { values_.set(value, key); }
    void removeValue(const std::string& key) override { values_.removeValue(key); }
    std::optional<std::vector<std::string>> keys() override { return values_.keys(); }

private:
    VolatileSecureValueStore values_;
};

struct AppStoreSellerResolutionTest : ::testing::Test, test_support::AppStoreFixture {
    FakeEbayService ebay;
    const std::string acceptedToken = "v^1.1#i^1#signed-in";

    AppStoreSellerResolutionTest()
    {
        ebay.setDeveloperKeys({"app-id", "cert-id", "Seller-RuName"});
        ebay.acceptUserAccessToken(acceptedToken);
        addresses = AppServiceAddresses::allAt(ebay.origin());
    }
    EbayOAuthSessionStore sessions() { return EbayOAuthSessionStore(secureStore); }
    void giveDeveloperKeys(const std::string& clientSecret)
    {
        UserProfile profile = store().profile();
        profile.ebayProductionCredentials.clientID = "app-id";
        profile.ebayProductionCredentials.clientSecret = clientSecret;
        store().setProfile(profile);
    }
    /// A sign-in that reached the code exchange.
    void signInPending()
    {
        EbayOAuthSessionState session;
        session.accessToken = acceptedToken;
        session.accessTokenExpiresAt = now + std::chrono::hours(2);
        sessions().savePendingSession(session, EbayEnvironment::production);
    }
    void resolve(const std::optional<SellerWorkspaceID>& expected)
    {
        bool done = false;
        std::exception_ptr error;
        store().jobs().start(
            [this, expected](const AsyncJobs::Context& context) {
                store().resolvePendingSellerWorkspace(context, EbayEnvironment::production, expected);
            },
            [&] { done = true; }, [&](std::exception_ptr failure) { error = failure, done = true; });
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return done; }));
        if (error) std::rethrow_exception(error);
    }
    void registerSeller(const std::string& userID, const std::string& marketplaceID)
    {
        const SellerWorkspaceID id(EbayEnvironment::production, userID);
        SellerWorkspaceRegistry registry;
        registry.workspaces = {
            SellerWorkspaceSummary(id, userID, "BUSINESS", marketplaceID, false, {}, {}, std::nullopt)};
        store().commitSellerWorkspaceChange(registry);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID = id;
        store().setProfile(profile);
    }
};

TEST_F(AppStoreSellerResolutionTest, NothingUsablePendingReturnsWithoutAskingEbay)
{
    giveDeveloperKeys("cert-id");
    resolve(std::nullopt);
    EXPECT_TRUE(ebay.requests().empty()) << "nothing pending";

    EbayOAuthSessionState consentOnly;
    consentOnly.state = "consent-state";
    consentOnly.codeVerifier = "verifier";
    sessions().savePendingSession(consentOnly, EbayEnvironment::production);
    resolve(std::nullopt);
    EXPECT_TRUE(ebay.requests().empty()) << "a consent without tokens";

    signInPending();
    giveDeveloperKeys("");
    resolve(std::nullopt);
    EXPECT_TRUE(ebay.requests().empty()) << "no client secret";
    EXPECT_TRUE(sessions().pendingSession(EbayEnvironment::production)) << "left pending for a later try";
}

TEST_F(AppStoreSellerResolutionTest, ThePendingSignInActivatesTheSellerWhoSignedIn)
{
    struct Case {
        const char* name;
        std::optional<SellerWorkspaceID> expected;
    };
    const Case cases[] = {
        {"no seller expected", std::nullopt},
        {"the same seller, told apart from case and blanks",
         SellerWorkspaceID(EbayEnvironment::production, "T8XQ2B9TKMN")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ebay.setUser({.userId = "t8xq2b9tkmn "});
        giveDeveloperKeys("cert-id");
        store().commitSellerWorkspaceChange({});
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID.reset();
        store().setProfile(profile);
        signInPending();

        resolve(c.expected);

        ASSERT_TRUE(store().profile().activeProductionSellerWorkspaceID);
        EXPECT_EQ(store().profile().activeProductionSellerWorkspaceID->userID, "t8xq2b9tkmn");
        EXPECT_EQ(store().requiredSellerMarketplace(EbayEnvironment::production).id, "EBAY_US");
        EXPECT_EQ(store().activeWorkspaceEbayCredentials(EbayEnvironment::production).accessToken, acceptedToken);
    }
}

TEST_F(AppStoreSellerResolutionTest, ADifferentSellerRemovesThePendingSignInAndSwitchesNothing)
{
    registerSeller("first_seller", "EBAY_US");
    giveDeveloperKeys("cert-id");
    signInPending();
    EXPECT_EQ(messageOf([&] { resolve(SellerWorkspaceID(EbayEnvironment::production, "first_seller")); }),
              "You signed in to a different eBay account. The current seller account was "
              "not changed. Use Connect Another eBay Account if you want to add that account instead.");
    EXPECT_FALSE(sessions().pendingSession(EbayEnvironment::production));
    EXPECT_EQ(store().profile().activeProductionSellerWorkspaceID->userID, "first_seller");
}

TEST_F(AppStoreSellerResolutionTest, TheRequiredMarketplaceTellsWhyThereIsNone)
{
    EXPECT_EQ(messageOf([&] { store().requiredSellerMarketplace(EbayEnvironment::production); }),
              "Connect an eBay account before using eBay marketplace data.");
    struct Case {
        std::string registered, outcome;
    };
    const Case cases[] = {
        {" ebay_gb ", "EBAY_GB"},
        {"", "eBay did not return a registration marketplace for this seller account. "
             "Reconnect the account and try again."},
        {"EBAY_DE", "This seller account is registered on EBAY_DE, which Quendral Mornex "
                    "does not currently support."},
    };
    for (const Case& c : cases) {
        registerSeller("seller", c.registered);
        std::string outcome;
        try {
            outcome = store().requiredSellerMarketplace(EbayEnvironment::sandbox).id;
        } catch (const std::exception& error) {
            outcome = error.what();
        }
        EXPECT_EQ(outcome, c.outcome) << c.registered;
    }
}

TEST_F(AppStoreSellerResolutionTest, DownloadedAccountDataActivatesItsSellerOnlyInTheSellersMarketplace)
{
    struct Case {
        std::string registered, policies, error;
    };
    const Case refused[] = {
        {"", "EBAY_US", "eBay did not return a registration marketplace for this seller account."},
        {"EBAY_DE", "EBAY_DE",
         "This seller account is registered on EBAY_DE, which Quendral "
         "Mornex does not currently support."},
        {"EBAY_US", " ",
         "eBay account data returned marketplace  for a seller registered on "
         "EBAY_US. Refresh was stopped to prevent a marketplace mismatch."},
    };
    EbayAccountDataSnapshot snapshot;
    snapshot.environment = EbayEnvironment::production;
    snapshot.identity.userID = "shop_owner";
    for (const Case& c : refused) {
        snapshot.identity.registrationMarketplaceID = c.registered;
        snapshot.policies.marketplaceID = c.policies;
        EXPECT_EQ(messageOf([&] { store().activateSellerWorkspace(snapshot); }), c.error);
        EXPECT_FALSE(store().profile().activeProductionSellerWorkspaceID) << "nothing changed";
    }
    snapshot.identity.registrationMarketplaceID = "ebay_gb";
    snapshot.policies.marketplaceID = "EBAY_GB";
    store().activateSellerWorkspace(snapshot);
    EXPECT_EQ(store().profile().activeProductionSellerWorkspaceID,
              SellerWorkspaceID(EbayEnvironment::production, "shop_owner"));
    EXPECT_EQ(store().requiredSellerMarketplace(EbayEnvironment::production).id, "EBAY_GB");
}

TEST_F(AppStoreSellerResolutionTest, AnUnreadableWorkspaceSessionLeavesTheDeveloperKeysAlone)
{
    auto unreadable = std::make_shared<UnreadableKeyStore>();
    secureStore = unreadable;
    registerSeller("seller", "EBAY_US");
    giveDeveloperKeys("cert-id");
    EbayOAuthSessionState session;
    session.accessToken = acceptedToken;
    sessions().saveWorkspaceSession(session, SellerWorkspaceID(EbayEnvironment::production, "seller"));
    EXPECT_EQ(store().activeWorkspaceEbayCredentials(EbayEnvironment::production).accessToken, acceptedToken);

    unreadable->unreadableKey = EbayOAuthSessionStore::workspaceSessionKey(
        SellerWorkspaceID(EbayEnvironment::production, "seller"));
    const EbayOAuthEnvironmentCredentials credentials = store().activeWorkspaceEbayCredentials(
        EbayEnvironment::production);
    EXPECT_EQ(credentials.clientSecret, "cert-id");
    EXPECT_TRUE(credentials.accessToken.empty());
}

TEST_F(AppStoreSellerResolutionTest, TheCategoryLookUpIsOfferedExactlyWhenTheActiveCredentialsHoldKeysAndAToken)
{
    auto unreadable = std::make_shared<UnreadableKeyStore>();
    secureStore = unreadable;
    const SellerWorkspaceID seller(EbayEnvironment::production, "seller");
    const auto fromCredentials = [this] {
        const EbayOAuthEnvironmentCredentials stored = store().activeWorkspaceEbayCredentials(
            EbayEnvironment::production);
        return !stored.clientID.empty() && !stored.clientSecret.empty() && stored.holdsSession();
    };
    struct Case {
        const char* name;
        std::string clientID;
        std::string clientSecret;
        bool hasWorkspace;
        std::optional<EbayOAuthSessionState> session;
        bool sessionUnreadable;
        bool expected;
    };
    EbayOAuthSessionState token;
    token.accessToken = acceptedToken;
    EbayOAuthSessionState blankTokens;
    blankTokens.accessToken = "  ";
    blankTokens.refreshToken = "\t";
    blankTokens.state = "pending";
    EbayOAuthSessionState refreshOnly;
    refreshOnly.refreshToken = " refresh ";
    EbayOAuthSessionState expiryOnly;
    expiryOnly.refreshTokenExpiresAt = now + std::chrono::hours(24);
    EbayOAuthSessionState codeOnly;
    codeOnly.authorizationCode = "code";
    const std::vector<Case> cases = {
        {"keys and an access token", "app-id", "cert-id", true, token, false, true},
        {"no secret", "app-id", "", true, token, false, false},
        {"a blank client id", " \n", "cert-id", true, token, false, false},
        {"keys padded with spaces", " app-id ", " cert-id ", true, token, false, true},
        {"no seller workspace", "app-id", "cert-id", false, std::nullopt, false, false},
        {"a workspace without a session", "app-id", "cert-id", true, std::nullopt, false, false},
        {"tokens that are only spaces", "app-id", "cert-id", true, blankTokens, false, false},
        {"a refresh token only", "app-id", "cert-id", true, refreshOnly, false, true},
        {"an expiry only", "app-id", "cert-id", true, expiryOnly, false, true},
        {"an authorization code only", "app-id", "cert-id", true, codeOnly, false, false},
        {"an unreadable session", "app-id", "cert-id", true, token, true, false},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        unreadable->unreadableKey.clear();
        sessions().saveWorkspaceSession(std::nullopt, seller);
        UserProfile profile = store().profile();
        profile.ebayProductionCredentials.clientID = example.clientID;
        profile.ebayProductionCredentials.clientSecret = example.clientSecret;
        profile.activeProductionSellerWorkspaceID.reset();
        store().setProfile(profile);
        if (example.hasWorkspace) registerSeller("seller", "EBAY_US");
        if (example.session) sessions().saveWorkspaceSession(*example.session, seller);
        if (example.sessionUnreadable) unreadable->unreadableKey = EbayOAuthSessionStore::workspaceSessionKey(seller);
        EXPECT_EQ(store().canLookUpCategoryMetadataOnEbay(), example.expected);
        EXPECT_EQ(store().canLookUpCategoryMetadataOnEbay(), fromCredentials());
    }
}

} // namespace
} // namespace quendral
