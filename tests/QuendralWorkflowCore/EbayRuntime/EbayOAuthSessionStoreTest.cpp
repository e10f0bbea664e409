#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

/// A store in memory whose writes or removals can be made to fail.
class FlakySecureStore : public SecureValueStore {
public:
    bool failSet = false;
    bool failRemove = false;
    std::map<std::string, Data> values;

    std::optional<Data> data(const std::string& key) override
    {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
    void set(const Data& value, const std::string& key) override
    {
        if (failSet) throw std::runtime_error("secure store refused the write");
        values[key] = value;
    }
    void removeValue(const std::string& key) override
    {
        if (failRemove) throw std::runtime_error("secure store refused the removal");
        values.erase(key);
    }
    std::string text(const std::string& key) { return std::string(values.at(key).begin(), values.at(key).end()); }
};

EbayOAuthSessionState signedInSession()
{
    EbayOAuthSessionState session;
    session.grantedScopes = "https://api.ebay.com/oauth/api_scope https://api.ebay.com/oauth/API_SCOPE";
    session.accessToken = " v^1.1#access ";
    session.refreshToken = "v^1.1#refresh";
    session.accessTokenExpiresAt = *date::parseIso8601("2026-03-02T12:00:00Z");
    return session;
}

TEST(EbayOAuthSessionStoreTest, KeysNameTheEnvironmentAndTheWorkspaceFolderForm)
{
    EXPECT_EQ(EbayOAuthSessionStore::pendingSessionKey(EbayEnvironment::production),
              "ebay-oauth-session.production.pending");
    EXPECT_EQ(EbayOAuthSessionStore::pendingSessionKey(EbayEnvironment::sandbox), "ebay-oauth-session.sandbox.pending");
    const SellerWorkspaceID seller(EbayEnvironment::production, "seller_1");
    EXPECT_EQ(EbayOAuthSessionStore::workspaceSessionKey(seller), "ebay-oauth-session.production.seller_1");
    EXPECT_EQ(EbayOAuthSessionStore::workspaceSessionKey({EbayEnvironment::sandbox, "seller_1"}),
              "ebay-oauth-session.sandbox.seller_1");
    const SellerWorkspaceID dotted(EbayEnvironment::production, "ab.c");
    EXPECT_EQ(EbayOAuthSessionStore::workspaceSessionKey(dotted),
              "ebay-oauth-session.production." + dotted.storageUserComponent());
    EXPECT_NE(EbayOAuthSessionStore::workspaceSessionKey(dotted),
              EbayOAuthSessionStore::workspaceSessionKey({EbayEnvironment::production, "ab_c"}));
    EXPECT_EQ(EbayOAuthSessionStore::workspaceSessionKey({EbayEnvironment::production, ""}),
              "ebay-oauth-session.production.unknown-user");
}

TEST(EbayOAuthSessionStoreTest, SavesNormalisedSessionsAndRemovesEmptyOnes)
{
    auto secure = std::make_shared<FlakySecureStore>();
    EbayOAuthSessionStore store(secure);
    const SellerWorkspaceID seller(EbayEnvironment::production, "seller_1");

    store.saveWorkspaceSession(signedInSession(), seller);
    const auto stored = store.workspaceSession(seller);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->accessToken, "v^1.1#access");
    EXPECT_EQ(stored->grantedScopes, "https://api.ebay.com/oauth/api_scope");
    const auto json = parseJson(secure->text(EbayOAuthSessionStore::workspaceSessionKey(seller)));
    EXPECT_EQ(json.at("accessTokenExpiresAt"), "2026-03-02T12:00:00Z");
    EXPECT_FALSE(json.contains("refreshTokenExpiresAt"));
    EXPECT_EQ(json.at("authorizationCode"), "");

    EbayOAuthSessionState scopesOnly;
    scopesOnly.grantedScopes = "https://api.ebay.com/oauth/api_scope";
    store.saveWorkspaceSession(scopesOnly, seller);
    EXPECT_EQ(store.workspaceSession(seller), std::nullopt);

    store.savePendingSession(signedInSession(), EbayEnvironment::production);
    store.savePendingSession(std::nullopt, EbayEnvironment::production);
    EXPECT_TRUE(secure->values.empty());

    // An older entry without scopes or dates reads as empty scopes and no dates; a wrong type fails.
    secure->setString(R"({"accessToken":"a","state":null})",
                      EbayOAuthSessionStore::pendingSessionKey(EbayEnvironment::sandbox));
    const auto older = store.pendingSession(EbayEnvironment::sandbox);
    ASSERT_TRUE(older);
    EXPECT_EQ(older->grantedScopes, "");
    EXPECT_EQ(older->accessTokenExpiresAt, std::nullopt);
    secure->setString(R"({"accessToken":5})", EbayOAuthSessionStore::pendingSessionKey(EbayEnvironment::sandbox));
    EXPECT_THROW(store.pendingSession(EbayEnvironment::sandbox), JsonReadError);
}

TEST(EbayOAuthSessionStoreTest, MovingAPendingSessionHandsItToTheWorkspace)
{
    auto secure = std::make_shared<FlakySecureStore>();
    EbayOAuthSessionStore store(secure);
    const SellerWorkspaceID seller(EbayEnvironment::production, "seller_1");

    // Nothing pending: the workspace keeps its session.
    store.saveWorkspaceSession(signedInSession(), seller);
    EXPECT_EQ(store.movePendingSession(EbayEnvironment::production, seller), std::nullopt);
    EXPECT_TRUE(store.workspaceSession(seller));

    auto pending = signedInSession();
    pending.accessToken = "v^1.1#pending";
    secure->setCodableValue(pending, EbayOAuthSessionStore::pendingSessionKey(EbayEnvironment::production));
    const auto moved = store.movePendingSession(EbayEnvironment::production, seller);
    EXPECT_EQ(moved, pending); // as stored, not normalised
    EXPECT_EQ(store.pendingSession(EbayEnvironment::production), std::nullopt);
    EXPECT_EQ(store.workspaceSession(seller), pending.normalized());
}

TEST(EbayOAuthSessionStoreTest, AFailedMoveLeavesTwoCopiesNeverNone)
{
    auto secure = std::make_shared<FlakySecureStore>();
    EbayOAuthSessionStore store(secure);
    const SellerWorkspaceID seller(EbayEnvironment::production, "seller_1");
    store.savePendingSession(signedInSession(), EbayEnvironment::production);

    secure->failRemove = true;
    EXPECT_THROW(store.movePendingSession(EbayEnvironment::production, seller), std::runtime_error);
    EXPECT_TRUE(store.pendingSession(EbayEnvironment::production));
    EXPECT_TRUE(store.workspaceSession(seller));

    secure->failRemove = false;
    store.clearWorkspaceSession(seller);
    secure->failSet = true;
    EXPECT_THROW(store.movePendingSession(EbayEnvironment::production, seller), std::runtime_error);
    EXPECT_TRUE(store.pendingSession(EbayEnvironment::production));
    EXPECT_FALSE(store.workspaceSession(seller));
}

TEST(EbayOAuthSessionStoreTest, ClearingAllSessionsReachesWorkspacesNoRegistryNames)
{
    auto secureStore = std::make_shared<VolatileSecureValueStore>();
    EbayOAuthSessionStore store(secureStore);
    store.savePendingSession(signedInSession(), EbayEnvironment::sandbox);
    store.saveWorkspaceSession(signedInSession(), SellerWorkspaceID(EbayEnvironment::production, "forgotten_seller"));
    secureStore->setString("kept", "profile.secrets.v1");
    secureStore->setString("kept", "ebay-oauth-sessions-note");

    EXPECT_TRUE(store.clearAllSessions());
    EXPECT_EQ(secureStore->keys(), (std::vector<std::string>{"ebay-oauth-sessions-note", "profile.secrets.v1"}));

    // A store that cannot list its keys says so and removes nothing.
    auto unlisted = std::make_shared<FlakySecureStore>();
    EbayOAuthSessionStore overUnlisted(unlisted);
    overUnlisted.savePendingSession(signedInSession(), EbayEnvironment::production);
    EXPECT_FALSE(overUnlisted.clearAllSessions());
    EXPECT_EQ(unlisted->values.size(), 1u);
}

} // namespace
} // namespace quendral
