#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Text.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Authorization = EbayAuthorizationCoordinator;
using namespace std::chrono_literals;

const Date now = *date::parseIso8601("2026-03-02T10:00:00Z");

EbayOAuthEnvironmentCredentials keys()
{
    EbayOAuthEnvironmentCredentials credentials;
    credentials.clientID = " app-id\n";
    credentials.clientSecret = "cert-id";
    credentials.ruName = "Seller-App-RuName";
    credentials.scopes = "";
    return credentials;
}

OpenAIItemIdentifierError requestFailure(const std::function<void()>& action)
{
    return test::thrownBy<OpenAIItemIdentifierError>(action);
}

/// Token operations that record what they were given.
struct TokenFakes {
    std::vector<EbayOAuthEnvironmentCredentials> exchanged;
    std::vector<EbayOAuthEnvironmentCredentials> refreshed;
    std::optional<std::exception_ptr> refreshFailure;
    EbayOAuthTokenResult result{"new-access", "", 7200, std::nullopt, ""};
    Date clock = now;

    Authorization::Dependencies dependencies()
    {
        Authorization::Dependencies d;
        d.exchangeAuthorizationCode = [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials& c) {
            exchanged.push_back(c);
            return result;
        };
        d.refreshAccessToken = [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials& c) {
            refreshed.push_back(c);
            if (refreshFailure) std::rethrow_exception(*refreshFailure);
            clock += 3s; // the refresh takes a moment: dates count from its return
            return result;
        };
        d.now = [this] { return clock; };
        return d;
    }
};

TEST(EbayAuthorizationCoordinatorTest, ConsentAddressCarriesPkceStateAndRequestedScopes)
{
    auto credentials = keys();
    credentials.clientSecret = "";
    credentials.scopes = "https://api.ebay.com/oauth/API_SCOPE https://example.test/extra";
    const auto prepared = Authorization::prepareAuthorization(EbayEnvironment::production, credentials);

    EXPECT_EQ(prepared.state.size(), 43u);
    EXPECT_EQ(prepared.codeVerifier.size(), 64u);
    EXPECT_EQ(prepared.authorizationURL.path(), "/oauth2/authorize");
    EXPECT_EQ(prepared.authorizationURL.host(), "auth.ebay.com");
    const auto items = prepared.authorizationURL.queryItems();
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.name);
    EXPECT_EQ(names, (std::vector<std::string>{"client_id", "redirect_uri", "response_type", "scope", "state",
                                               "code_challenge", "code_challenge_method"}));
    EXPECT_EQ(prepared.authorizationURL.queryValue("client_id"), "app-id");
    EXPECT_EQ(prepared.authorizationURL.queryValue("redirect_uri"), "Seller-App-RuName");
    EXPECT_EQ(prepared.authorizationURL.queryValue("state"), prepared.state);
    EXPECT_EQ(prepared.authorizationURL.queryValue("code_challenge"),
              Authorization::pkceCodeChallenge(prepared.codeVerifier));
    EXPECT_EQ(prepared.authorizationURL.queryValue("code_challenge_method"), "S256");
    // The recommended scopes first; the seller's own copy of one of them is not repeated.
    const auto scope = *prepared.authorizationURL.queryValue("scope");
    EXPECT_EQ(scope, EbayOAuthDefaults::recommendedScopes() + " https://example.test/extra");
    EXPECT_NE(prepared.authorizationURL.string().find("scope=https%3A%2F%2Fapi.ebay.com%2Foauth%2Fapi_scope%20"),
              std::string::npos);

    credentials.ruName = " ";
    EXPECT_EQ(requestFailure([&] {
                  Authorization::prepareAuthorization(EbayEnvironment::production, credentials);
              }).message(),
              "Missing eBay RuName.");
    credentials.clientID = "";
    EXPECT_EQ(requestFailure([&] {
                  Authorization::prepareAuthorization(EbayEnvironment::production, credentials);
              }).message(),
              "Missing eBay Client ID.");

    const auto viaTest = Authorization::prepareAuthorization(
        EbayEnvironment::sandbox, keys(), EbayServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9")));
    EXPECT_EQ(viaTest.authorizationURL.string().rfind("http://127.0.0.1:9/oauth2/authorize?client_id=app-id&", 0), 0u);
}

TEST(EbayAuthorizationCoordinatorTest, PkceParametersAreUnreservedRandomAndSized)
{
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~";
    EXPECT_EQ(Authorization::makePKCEParameter(40).size(), 43u);
    EXPECT_EQ(Authorization::makePKCEParameter(64).size(), 64u);
    EXPECT_EQ(Authorization::makePKCEParameter(200).size(), 96u);
    std::set<char> seen;
    for (int i = 0; i < 50; ++i) {
        for (char c : Authorization::makePKCEParameter(96)) {
            EXPECT_NE(alphabet.find(c), std::string::npos) << c;
            seen.insert(c);
        }
    }
    EXPECT_GT(seen.size(), 60u); // 4,800 draws reach nearly every character
    EXPECT_NE(Authorization::makePKCEParameter(64), Authorization::makePKCEParameter(64));

    // SHA-256 in base64url without padding, worked out with another tool.
    EXPECT_EQ(Authorization::pkceCodeChallenge("dBjftJeZ4CVP-mJ92K9AmPOVDvbTnSSaCH_6iMGDIzg"),
              "O0wlI-5-FHLuYIOxAMb1_e0-xIe4k8rmsBi-x4Lmck0");
    const auto challenge = Authorization::pkceCodeChallenge(Authorization::makePKCEParameter(64));
    EXPECT_EQ(challenge.size(), 43u);
    EXPECT_EQ(challenge.find_first_of("+/="), std::string::npos);
}

TEST(EbayAuthorizationCoordinatorTest, TheReturnedStateMustBeTheOneSent)
{
    EXPECT_TRUE(Authorization::authorizationStateMatches("abc-DEF_123", "abc-DEF_123"));
    EXPECT_TRUE(Authorization::authorizationStateMatches(" abc \n", "abc"));
    for (auto [returned, sent] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"abc", "abd"}, {"ab", "abc"}, {"abcd", "abc"}, {"", "abc"}, {"ABC", "abc"}, {"", ""}, {"abc", " "}}) {
        EXPECT_FALSE(Authorization::authorizationStateMatches(returned, sent)) << returned << " / " << sent;
    }

    TokenFakes fakes;
    auto credentials = keys();
    credentials.state = "sent-state";
    credentials.authorizationCode = " v^1.1#code ";
    credentials.codeVerifier = "verifier";

    const auto refused = requestFailure([&] {
        Authorization::exchangeAuthorizationCode({EbayEnvironment::production, credentials, "forged-state"},
                                                 fakes.dependencies());
    });
    EXPECT_EQ(refused.statusCode(), -1);
    EXPECT_EQ(refused.message(), Authorization::authorizationStateMismatchMessage);
    EXPECT_TRUE(fakes.exchanged.empty());

    // A missing sent state refuses any returned state.
    auto withoutState = credentials;
    withoutState.state = "";
    EXPECT_THROW(
        Authorization::exchangeAuthorizationCode({EbayEnvironment::production, withoutState, ""}, fakes.dependencies()),
        OpenAIItemIdentifierError);

    // The matching state, and a bare pasted code that carries none, are exchanged with normalised credentials.
    EXPECT_EQ(Authorization::exchangeAuthorizationCode({EbayEnvironment::production, credentials, "sent-state"},
                                                       fakes.dependencies())
                  .accessToken,
              "new-access");
    Authorization::exchangeAuthorizationCode({EbayEnvironment::production, credentials, std::nullopt},
                                             fakes.dependencies());
    ASSERT_EQ(fakes.exchanged.size(), 2u);
    EXPECT_EQ(fakes.exchanged[0].authorizationCode, "v^1.1#code");
    EXPECT_EQ(fakes.exchanged[0].clientID, "app-id");
}

TEST(EbayAuthorizationCoordinatorTest, ReadinessKeepsATokenWithTimeLeftAndRefreshesOtherwise)
{
    auto credentials = keys();
    credentials.refreshToken = "refresh";
    credentials.accessToken = "access";
    credentials.authorizationCode = "old-code";

    struct Case {
        std::optional<Date> expiresAt;
        bool refreshes;
    };
    for (const auto& c :
         {Case{now + 121s, false}, Case{now + 120s, true}, Case{now - 1s, true}, Case{std::nullopt, false}}) {
        TokenFakes fakes;
        credentials.accessTokenExpiresAt = c.expiresAt;
        int persisted = 0;
        EbayOAuthEnvironmentCredentials stored;
        const auto ready = Authorization::ensureAuthorizationReadyForRun(
            {EbayEnvironment::production, credentials,
             [&](const EbayOAuthEnvironmentCredentials& value) {
                 ++persisted;
                 stored = value;
             }},
            fakes.dependencies());
        EXPECT_EQ(fakes.refreshed.size(), c.refreshes ? 1u : 0u);
        EXPECT_EQ(persisted, c.refreshes ? 1 : 0);
        if (c.refreshes) {
            EXPECT_EQ(ready.accessToken, "new-access");
            EXPECT_EQ(ready.accessTokenExpiresAt, now + 3s + 7200s); // from when the refresh returned
            EXPECT_EQ(ready.authorizationCode, "");
            EXPECT_EQ(ready.refreshToken, "refresh");
            EXPECT_EQ(stored, ready);
        } else {
            EXPECT_EQ(ready, credentials.normalized());
        }
    }
}

TEST(EbayAuthorizationCoordinatorTest, ReadinessFailuresNameWhatIsMissingAndStoreNothing)
{
    struct Case {
        std::string_view name;
        EbayOAuthEnvironmentCredentials credentials;
        std::string message;
    };
    auto noSecret = keys();
    noSecret.clientSecret = " ";
    noSecret.refreshToken = "refresh";
    auto noRefresh = keys();
    auto expiring = keys();
    expiring.refreshToken = "refresh";
    expiring.refreshTokenExpiresAt = now + 60s;
    const Case cases[] = {
        {"no secret", noSecret, "Missing eBay Client ID or Client Secret in Live credentials."},
        {"no refresh token", noRefresh, "Missing eBay refresh token in Live credentials."},
        {"refresh token expiring", expiring, "Saved eBay refresh token has expired in Live."},
    };
    for (const auto& c : cases) {
        TokenFakes fakes;
        int persisted = 0;
        const auto failure = requestFailure([&] {
            Authorization::ensureAuthorizationReadyForRun(
                {EbayEnvironment::production, c.credentials, [&](const auto&) { ++persisted; }}, fakes.dependencies());
        });
        EXPECT_EQ(failure.statusCode(), -1) << c.name;
        EXPECT_EQ(failure.message(), c.message) << c.name;
        EXPECT_EQ(persisted, 0);
        EXPECT_TRUE(fakes.refreshed.empty());
    }

    // 61 seconds left is enough; a refused refresh is worded, a scope refusal becomes the permission message.
    expiring.refreshTokenExpiresAt = now + 61s;
    TokenFakes refused;
    refused.refreshFailure = std::make_exception_ptr(
        OpenAIItemIdentifierError::requestFailed(400, "eBay refresh token request failed: bad refresh token"));
    EXPECT_EQ(requestFailure([&] {
                  Authorization::ensureAuthorizationReadyForRun({EbayEnvironment::production, expiring, {}},
                                                                refused.dependencies());
              }).message(),
              "eBay refresh token request failed: API request failed (400): eBay refresh token request failed: bad "
              "refresh token");
    EXPECT_EQ(refused.refreshed.size(), 1u);

    TokenFakes scope;
    scope.refreshFailure = std::make_exception_ptr(OpenAIItemIdentifierError::requestFailed(
        400, "eBay refresh token request failed: The requested scope is invalid, unknown, malformed, or exceeds the "
             "scope granted to the client"));
    EXPECT_EQ(requestFailure([&] {
                  Authorization::ensureAuthorizationReadyForRun({EbayEnvironment::production, expiring, {}},
                                                                scope.dependencies());
              }).message(),
              Authorization::permissionUpgradeMessage);

    TokenFakes cancelled;
    cancelled.refreshFailure = std::make_exception_ptr(CancellationError());
    EXPECT_THROW(Authorization::ensureAuthorizationReadyForRun({EbayEnvironment::production, expiring, {}},
                                                               cancelled.dependencies()),
                 CancellationError);
}

TEST(EbayAuthorizationCoordinatorTest, MergingATokenResultTurnsLifetimesIntoDates)
{
    auto credentials = keys();
    credentials.scopes = "a b";
    credentials.refreshToken = "old-refresh";
    credentials.refreshTokenExpiresAt = now + 1000s;
    credentials.accessTokenExpiresAt = now + 5s;
    credentials.state = "pending-state";

    auto merged = Authorization::updatedCredentials(credentials, {" access ", "", 0, std::nullopt, ""}, now);
    EXPECT_EQ(merged.accessToken, "access");
    EXPECT_EQ(merged.accessTokenExpiresAt, std::nullopt);
    EXPECT_EQ(merged.refreshToken, "old-refresh");
    EXPECT_EQ(merged.refreshTokenExpiresAt, now + 1000s);
    EXPECT_EQ(merged.scopes, "a b");
    EXPECT_EQ(merged.state, "pending-state");

    merged = Authorization::updatedCredentials(credentials, {"access", "", 60, 500, " c  C d "}, now);
    EXPECT_EQ(merged.accessTokenExpiresAt, now + 60s);
    EXPECT_EQ(merged.refreshTokenExpiresAt, now + 500s);
    EXPECT_EQ(merged.scopes, "c d");

    merged = Authorization::updatedCredentials(credentials, {"access", "new-refresh", 60, std::nullopt, ""}, now);
    EXPECT_EQ(merged.refreshToken, "new-refresh");
    EXPECT_EQ(merged.refreshTokenExpiresAt, std::nullopt);
    merged = Authorization::updatedCredentials(credentials, {"access", "new-refresh", 60, 0, ""}, now);
    EXPECT_EQ(merged.refreshTokenExpiresAt, now + 1000s);
}

TEST(EbayAuthorizationCoordinatorTest, ScopeUpgradeAndRetryRulesReadStatusAndWording)
{
    EXPECT_TRUE(
        Authorization::isScopeUpgradeRequiredError(OpenAIItemIdentifierError::requestFailed(400, "x: invalid_scope")));
    EXPECT_FALSE(
        Authorization::isScopeUpgradeRequiredError(OpenAIItemIdentifierError::requestFailed(401, "x: invalid_scope")));
    EXPECT_TRUE(
        Authorization::isScopeUpgradeRequiredError(std::runtime_error("The Scope granted to the client is narrower")));
    EXPECT_FALSE(Authorization::isScopeUpgradeRequiredError(std::runtime_error("network down")));

    auto credentials = keys();
    credentials.refreshToken = "refresh";
    const auto invalidToken = OpenAIItemIdentifierError::requestFailed(401,
                                                                       "eBay request failed: Invalid Access Token");
    EXPECT_TRUE(Authorization::shouldRetryCredentialTestWithTokenRefresh(invalidToken, credentials));
    EXPECT_TRUE(Authorization::shouldRetryCredentialTestWithTokenRefresh(
        OpenAIItemIdentifierError::requestFailed(401, "x: [errorId 1001] nope"), credentials));
    EXPECT_FALSE(Authorization::shouldRetryCredentialTestWithTokenRefresh(
        OpenAIItemIdentifierError::requestFailed(403, "eBay request failed: Invalid Access Token"), credentials));
    credentials.refreshToken = " ";
    EXPECT_FALSE(Authorization::shouldRetryCredentialTestWithTokenRefresh(invalidToken, credentials));
}

TEST(EbayAuthorizationCoordinatorTest, EveryOperationUsesTheProductionCredentials)
{
    UserProfile profile;
    profile.ebayProductionCredentials = keys();
    profile.ebaySandboxCredentials.clientID = "sandbox-id";
    EXPECT_EQ(Authorization::resolvedEnvironmentForDeveloperMode(EbayEnvironment::sandbox, profile),
              EbayEnvironment::production);
    EXPECT_EQ(Authorization::resolvedEnvironmentForDeveloperMode(EbayEnvironment::production, profile),
              EbayEnvironment::production);
    EXPECT_EQ(Authorization::profileCredentials(EbayEnvironment::sandbox, profile).clientID, "app-id");
    EXPECT_EQ(Authorization::activeProfileCredentials(profile).environment, EbayEnvironment::production);
    const auto pricing = Authorization::pricingProfileCredentials(
        EbayEnvironment::sandbox, profile, [](EbayEnvironment) { return EbayEnvironment::production; });
    EXPECT_EQ(pricing.environment, EbayEnvironment::production);
    EXPECT_TRUE(pricing.usesProductionBrowseOverride);
    EXPECT_EQ(pricing.credentials.clientID, "app-id");

    auto credentials = keys();
    EXPECT_TRUE(Authorization::hasRunnableApplicationCredentials(credentials));
    EXPECT_FALSE(Authorization::hasRunnableUserOAuthCredentials(credentials));
    credentials.refreshToken = "refresh";
    EXPECT_TRUE(Authorization::hasRunnableUserOAuthCredentials(credentials));
    credentials.clientSecret = " ";
    EXPECT_FALSE(Authorization::hasRunnableUserOAuthCredentials(credentials));
    credentials.accessToken = "access";
    EXPECT_TRUE(Authorization::hasRunnableUserOAuthCredentials(credentials));
}

} // namespace
} // namespace quendral
