#include "QuendralWorkflowCore/Profile/ProfileEbayOAuthEditingCoordinator.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quendral {
namespace {

using namespace ProfileEbayOAuthEditingCoordinator;
using Credentials = EbayOAuthEnvironmentCredentials;

const std::string code = "v^1.1#i^1#p^3#f^0#I^3#r^1#t^Ul41XzM6QkE=";
const Date issuedAt = date::fromUnixSeconds(1'800'000'000);

/// The eBay runtime's steps, scripted: every call is recorded, and a step
/// fails when its error text is set.
struct FakeRuntime {
    std::vector<std::string> calls;
    std::vector<Credentials> exchangedCredentials;
    std::string prepareError;
    int preparationsBeforeError = 0;
    std::string exchangeError;
    std::string refreshError;
    int preparations = 0;

    Dependencies dependencies()
    {
        Dependencies d;
        d.prepareAuthorization = [this](EbayEnvironment, const Credentials&) {
            calls.push_back("prepare");
            if (!prepareError.empty() && preparations >= preparationsBeforeError) {
                throw OpenAIItemIdentifierError::requestFailed(-1, prepareError);
            }
            ++preparations;
            return ProfileEbayAuthorizationPreparation{*Url::parse("https://auth.ebay.com/oauth2/authorize?x=1"),
                                                       "state-" + std::to_string(preparations),
                                                       "verifier-" + std::to_string(preparations)};
        };
        d.exchangeAuthorizationCode = [this](EbayEnvironment, const Credentials& credentials) {
            calls.push_back("exchange");
            exchangedCredentials.push_back(credentials);
            if (!exchangeError.empty()) throw OpenAIItemIdentifierError::requestFailed(400, exchangeError);
            return EbayOAuthTokenResult{"new-access", "new-refresh", 7200, 3600, ""};
        };
        d.refreshAccessToken = [this](EbayEnvironment, const Credentials&) {
            calls.push_back("refresh");
            if (!refreshError.empty()) throw OpenAIItemIdentifierError::requestFailed(400, refreshError);
            return EbayOAuthTokenResult{"refreshed-access", "", 7200, std::nullopt, ""};
        };
        d.updatedCredentials = [](const Credentials& credentials, const EbayOAuthTokenResult& tokens, Date at) {
            Credentials merged = credentials;
            merged.accessToken = tokens.accessToken;
            if (!tokens.refreshToken.empty()) merged.refreshToken = tokens.refreshToken;
            merged.accessTokenExpiresAt = at + std::chrono::seconds(tokens.expiresInSeconds);
            return merged.normalized();
        };
        d.isScopeUpgradeRequiredError = [](const std::exception& error) {
            return std::string(error.what()).find("invalid_scope") != std::string::npos;
        };
        d.verifyCallbackState = [this](std::string_view returned, std::string_view sent) {
            calls.push_back("verify-state");
            if (returned != sent) throw std::runtime_error("The eBay sign-in did not come from this request.");
        };
        return d;
    }
};

Credentials pendingSignIn(std::string pasted = code)
{
    Credentials credentials = Credentials::empty();
    credentials.clientID = "app-id";
    credentials.clientSecret = "app-secret";
    credentials.ruName = "ru-name";
    credentials.scopes = "https://api.ebay.com/oauth/api_scope/extra";
    credentials.accessToken = "old-access";
    credentials.refreshToken = "old-refresh";
    credentials.state = "sent-state";
    credentials.codeVerifier = "sent-verifier";
    credentials.authorizationCode = std::move(pasted);
    return credentials;
}

TEST(ProfileEbayOAuthEditingCoordinatorTest, StartingKeepsTheNewStateAndVerifier)
{
    FakeRuntime runtime;
    const auto started = startAuthorization(EbayEnvironment::production, pendingSignIn(), runtime.dependencies());
    EXPECT_EQ(started.updatedCredentials.state, "state-1");
    EXPECT_EQ(started.updatedCredentials.codeVerifier, "verifier-1");
    EXPECT_EQ(started.updatedCredentials.authorizationCode, "");
    EXPECT_EQ(started.updatedCredentials.accessToken, "old-access");
    EXPECT_EQ(started.authorizationURL.string(), "https://auth.ebay.com/oauth2/authorize?x=1");
    EXPECT_TRUE(started.clearTrackedCode);

    runtime.prepareError = "Missing eBay RuName.";
    EXPECT_THROW(startAuthorization(EbayEnvironment::production, pendingSignIn(), runtime.dependencies()),
                 OpenAIItemIdentifierError);
}

TEST(ProfileEbayOAuthEditingCoordinatorTest, ASuccessfulExchangeStoresTokensAndAFreshPair)
{
    for (const bool showSuccessResult : {false, true}) {
        FakeRuntime runtime;
        const auto result = exchangeAuthorizationCode({.credentials = pendingSignIn(" " + code + "\n"),
                                                       .showSuccessResult = showSuccessResult,
                                                       .issuedAt = issuedAt},
                                                      runtime.dependencies());
        ASSERT_TRUE(result.updatedCredentials);
        const Credentials& updated = *result.updatedCredentials;
        EXPECT_EQ(updated.accessToken, "new-access");
        EXPECT_EQ(updated.accessTokenExpiresAt, issuedAt + std::chrono::seconds(7200));
        EXPECT_EQ(updated.scopes,
                  EbayOAuthDefaults::normalizedRequestedScopes(pendingSignIn().scopes, EbayEnvironment::production));
        EXPECT_EQ(updated.state, "state-1");
        EXPECT_EQ(updated.codeVerifier, "verifier-1");
        EXPECT_EQ(updated.authorizationCode, "");
        EXPECT_EQ(runtime.exchangedCredentials.at(0).authorizationCode, code);
        EXPECT_EQ(runtime.exchangedCredentials.at(0).codeVerifier, "sent-verifier");
        EXPECT_TRUE(result.closeCompletionSheet);
        EXPECT_FALSE(result.clearTrackedCode);
        EXPECT_FALSE(result.storeErrorMessage);
        if (showSuccessResult) {
            EXPECT_EQ(result.outcome, ProfileKeyTestOutcome::success());
        } else {
            EXPECT_FALSE(result.outcome);
        }
    }
}

TEST(ProfileEbayOAuthEditingCoordinatorTest, AFailedExchangeKeepsTheCredentials)
{
    FakeRuntime runtime;
    runtime.exchangeError = "invalid_grant";
    auto result = exchangeAuthorizationCode({.credentials = pendingSignIn(), .issuedAt = issuedAt},
                                            runtime.dependencies());
    EXPECT_FALSE(result.updatedCredentials);
    EXPECT_FALSE(result.outcome);
    EXPECT_FALSE(result.closeCompletionSheet);
    EXPECT_TRUE(result.clearTrackedCode);
    // Told as what happened; the outcome's details keep eBay's status and words for the log.
    EXPECT_EQ(result.storeErrorMessage, "Failed to exchange eBay authorization code for Live: eBay refused the "
                                        "request. Check the credentials in Profile and try again.");

    result = exchangeAuthorizationCode(
        {.credentials = pendingSignIn(), .showSuccessResult = true, .issuedAt = issuedAt}, runtime.dependencies());
    EXPECT_EQ(result.outcome, ProfileKeyTestOutcome::failure(
                                  "eBay refused the request. Check the credentials in Profile and try again.",
                                  "API request failed (400): invalid_grant"));
    EXPECT_FALSE(result.clearTrackedCode);
    EXPECT_FALSE(result.storeErrorMessage);
}

// What is pasted goes through the callback reader: only its code is
// exchanged, and a state that came back must be the one that was sent.
TEST(ProfileEbayOAuthEditingCoordinatorTest, PastedCallbacksAreReadAndTheirStateChecked)
{
    const std::string callback =
        "https://auth2.ebay.com/oauth2/ThirdPartyAuthSucessFailure?isAuthSuccessful=true&code=" +
        std::string("v%5E1.1%23i%5E1%23code%5Eabcdefghijklmnop") + "&state=sent-state";
    FakeRuntime runtime;
    auto result = exchangeAuthorizationCode({.credentials = pendingSignIn(callback), .issuedAt = issuedAt},
                                            runtime.dependencies());
    ASSERT_TRUE(result.updatedCredentials);
    EXPECT_EQ(runtime.exchangedCredentials.at(0).authorizationCode, "v^1.1#i^1#code^abcdefghijklmnop");

    struct Case {
        std::string pasted;
        std::string reason;
    };
    const Case refused[] = {
        {"https://auth2.ebay.com/callback?code=v%5E1.1%23abcdefghijklmnopqrstu&state=forged",
         "The eBay sign-in did not come from this request."},
        {"https://auth2.ebay.com/callback?error=access_denied&error_description=User+declined", "User declined"},
        {"not a code", "No eBay authorization code was found in the pasted text."},
    };
    for (const auto& c : refused) {
        FakeRuntime refusing;
        result = exchangeAuthorizationCode({.credentials = pendingSignIn(c.pasted), .issuedAt = issuedAt},
                                           refusing.dependencies());
        EXPECT_FALSE(result.updatedCredentials) << c.pasted;
        EXPECT_EQ(result.storeErrorMessage, "Failed to exchange eBay authorization code for Live: " + c.reason);
        EXPECT_TRUE(refusing.exchangedCredentials.empty()) << "nothing reaches eBay: " << c.pasted;
    }
}

// The tokens came back but no fresh state and verifier could be made: the
// sign-in is kept, without the spent pair.
TEST(ProfileEbayOAuthEditingCoordinatorTest, AFailureAfterTheExchangeKeepsTheNewTokens)
{
    FakeRuntime runtime;
    runtime.prepareError = "Failed to build eBay authorization URL.";
    const auto result = exchangeAuthorizationCode({.credentials = pendingSignIn(), .issuedAt = issuedAt},
                                                  runtime.dependencies());
    ASSERT_TRUE(result.updatedCredentials);
    EXPECT_EQ(result.updatedCredentials->accessToken, "new-access");
    EXPECT_EQ(result.updatedCredentials->refreshToken, "new-refresh");
    EXPECT_EQ(result.updatedCredentials->state, "");
    EXPECT_EQ(result.updatedCredentials->codeVerifier, "");
    EXPECT_EQ(result.updatedCredentials->authorizationCode, "");
    EXPECT_TRUE(result.closeCompletionSheet);
    EXPECT_EQ(result.storeErrorMessage,
              "Failed to exchange eBay authorization code for Live: Failed to build eBay authorization URL.");
}

TEST(ProfileEbayOAuthEditingCoordinatorTest, RefreshingReportsMissingPermissionsInTheSellersWords)
{
    FakeRuntime runtime;
    auto result = refreshAccessToken({.credentials = pendingSignIn(), .issuedAt = issuedAt}, runtime.dependencies());
    ASSERT_TRUE(result.updatedCredentials);
    EXPECT_EQ(result.updatedCredentials->accessToken, "refreshed-access");
    EXPECT_EQ(result.updatedCredentials->refreshToken, "old-refresh");
    EXPECT_EQ(result.updatedCredentials->scopes, pendingSignIn().scopes) << "not renormalised";
    EXPECT_EQ(result.outcome, ProfileKeyTestOutcome::success());

    runtime.refreshError = "invalid_scope";
    result = refreshAccessToken({.credentials = pendingSignIn(), .issuedAt = issuedAt}, runtime.dependencies());
    EXPECT_FALSE(result.updatedCredentials);
    ASSERT_TRUE(result.outcome);
    EXPECT_EQ(result.outcome->message, permissionUpgradeMessage);

    runtime.refreshError = "server busy";
    result = refreshAccessToken({.credentials = pendingSignIn(), .issuedAt = issuedAt}, runtime.dependencies());
    EXPECT_EQ(result.outcome, ProfileKeyTestOutcome::failure(
                                  "eBay refused the request. Check the credentials in Profile and try again.",
                                  "API request failed (400): server busy"));
    EXPECT_FALSE(result.closeCompletionSheet);
    EXPECT_FALSE(result.storeErrorMessage);
}

struct AccountRefreshScript {
    std::vector<std::string> calls;
    std::function<std::string()> accountData = [] { return std::string("EBAY_GB"); };
    std::function<void()> taxonomy = [] {};

    AccountRefreshRequest request(ProfileEbayOAuthOperationResult result)
    {
        return {.result = std::move(result),
                .environment = EbayEnvironment::production,
                .previousCredentials = pendingSignIn(),
                .refreshAccountData =
                    [this](EbayEnvironment) {
                        calls.push_back("account");
                        return accountData();
                    },
                .refreshSellerTaxonomy =
                    [this](EbayEnvironment, const std::string& marketplaceID) {
                        calls.push_back("taxonomy:" + marketplaceID);
                        taxonomy();
                    }};
    }
};

ProfileEbayOAuthOperationResult signedIn()
{
    FakeRuntime runtime;
    return exchangeAuthorizationCode({.credentials = pendingSignIn(), .issuedAt = issuedAt}, runtime.dependencies());
}

TEST(ProfileEbayOAuthEditingCoordinatorTest, AccountDataIsRefreshedAfterASignIn)
{
    AccountRefreshScript script;
    ProfileEbayOAuthOperationResult failed;
    failed.clearTrackedCode = true;
    auto result = autoRefreshAccountDataAfterSuccessfulAuthorization(script.request(failed));
    EXPECT_FALSE(result.updatedCredentials);
    EXPECT_TRUE(result.clearTrackedCode);
    EXPECT_TRUE(script.calls.empty()) << "nothing is refreshed after a failed exchange";

    result = autoRefreshAccountDataAfterSuccessfulAuthorization(script.request(signedIn()));
    EXPECT_EQ(script.calls, (std::vector<std::string>{"account", "taxonomy:EBAY_GB"}));
    EXPECT_FALSE(result.outcome);
    EXPECT_EQ(result.updatedCredentials->accessToken, "new-access");

    script.calls.clear();
    script.accountData = []() -> std::string { throw std::runtime_error("eBay is down"); };
    result = autoRefreshAccountDataAfterSuccessfulAuthorization(script.request(signedIn()));
    const std::string accountMessage = "Signed in to eBay, but failed to refresh account data for Live: eBay is down";
    EXPECT_EQ(result.outcome, ProfileKeyTestOutcome::failure(accountMessage));
    EXPECT_EQ(result.storeErrorMessage, accountMessage);
    EXPECT_EQ(result.updatedCredentials->accessToken, "new-access") << "the new sign-in is kept";
    EXPECT_TRUE(result.closeCompletionSheet);
    EXPECT_EQ(script.calls, std::vector<std::string>{"account"});

    script.accountData = [] { return std::string("EBAY_US"); };
    script.taxonomy = [] { throw std::runtime_error("taxonomy failed"); };
    result = autoRefreshAccountDataAfterSuccessfulAuthorization(script.request(signedIn()));
    EXPECT_EQ(result.storeErrorMessage, "Signed in to eBay and refreshed account data, but failed to refresh seller "
                                        "marketplace taxonomy for Live: taxonomy failed");
    EXPECT_EQ(result.updatedCredentials->accessToken, "new-access");
}

// "The current seller account was not changed." must hold: a sign-in to
// another account puts the previous tokens back.
TEST(ProfileEbayOAuthEditingCoordinatorTest, SigningInToAnotherAccountRestoresThePreviousCredentials)
{
    AccountRefreshScript script;
    script.accountData = []() -> std::string {
        ProfileEbayOAuthEditingCoordinator::validateReauthorizationWorkspace(
            SellerWorkspaceID(EbayEnvironment::production, "current-seller"),
            SellerWorkspaceID(EbayEnvironment::production, "someone-else"));
        return "EBAY_US";
    };
    const auto exchanged = signedIn();
    const auto result = autoRefreshAccountDataAfterSuccessfulAuthorization(script.request(exchanged));
    ASSERT_TRUE(result.updatedCredentials);
    EXPECT_EQ(result.updatedCredentials->accessToken, "old-access");
    EXPECT_EQ(result.updatedCredentials->refreshToken, "old-refresh");
    EXPECT_EQ(result.updatedCredentials->scopes, pendingSignIn().scopes);
    EXPECT_EQ(result.updatedCredentials->state, exchanged.updatedCredentials->state)
        << "the spent pair is not restored";
    EXPECT_EQ(result.updatedCredentials->authorizationCode, "");
    EXPECT_EQ(result.storeErrorMessage,
              "Signed in to eBay, but failed to refresh account data for Live: " +
                  std::string(EbayReauthorizationAccountMismatchError::accountMismatchMessage));
    EXPECT_EQ(script.calls, std::vector<std::string>{"account"});
}

TEST(ProfileEbayOAuthEditingCoordinatorTest, ReauthorizationMustReturnToTheSameWorkspace)
{
    const SellerWorkspaceID current(EbayEnvironment::production, "Seller.One");
    EXPECT_NO_THROW(validateReauthorizationWorkspace(std::nullopt, current));
    EXPECT_NO_THROW(
        validateReauthorizationWorkspace(current, SellerWorkspaceID(EbayEnvironment::production, "seller.one")));
    try {
        validateReauthorizationWorkspace(current, SellerWorkspaceID(EbayEnvironment::sandbox, "Seller.One"));
        FAIL() << "expected a mismatch";
    } catch (const OpenAIItemIdentifierError& error) {
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_TRUE(EbayReauthorizationAccountMismatchError::matches(error));
    }
    EXPECT_TRUE(EbayReauthorizationAccountMismatchError::matches(OpenAIItemIdentifierError::requestFailed(
        -1, std::string(EbayReauthorizationAccountMismatchError::accountMismatchMessage))));
    EXPECT_FALSE(EbayReauthorizationAccountMismatchError::matches(OpenAIItemIdentifierError::requestFailed(-1, "x")));
}

TEST(ProfileEbayOAuthEditingCoordinatorTest, AutomaticExchangeOnlyForACompleteNewCode)
{
    const std::string nineteen = "abcdefghijklmnopqrs";
    const std::string twenty = nineteen + "t";
    const auto snapshot = [](Credentials credentials, std::optional<std::string> last = std::nullopt,
                             bool loaded = true, bool inFlight = false) {
        return pendingAutoExchangeCodeSnapshot({.credentials = std::move(credentials),
                                                .hasLoadedProfile = loaded,
                                                .isExchangeInFlight = inFlight,
                                                .lastAutoExchangedCode = std::move(last)});
    };
    EXPECT_EQ(snapshot(pendingSignIn(" " + twenty + " ")), twenty);
    EXPECT_FALSE(snapshot(pendingSignIn(nineteen)));
    EXPECT_FALSE(snapshot(pendingSignIn("  " + nineteen + "\n")));
    EXPECT_FALSE(snapshot(pendingSignIn(twenty), twenty)) << "already exchanged automatically";
    EXPECT_EQ(snapshot(pendingSignIn(twenty), nineteen), twenty);
    EXPECT_FALSE(snapshot(pendingSignIn(twenty), std::nullopt, false));
    EXPECT_FALSE(snapshot(pendingSignIn(twenty), std::nullopt, true, true));
    const std::string callback = "https://auth2.ebay.com/callback?code=" + twenty + "&state=sent-state";
    EXPECT_EQ(snapshot(pendingSignIn(callback)), callback);
    EXPECT_FALSE(snapshot(pendingSignIn("https://auth2.ebay.com/callback?code=short")));

    for (auto clear :
         {&Credentials::clientID, &Credentials::clientSecret, &Credentials::ruName, &Credentials::codeVerifier}) {
        Credentials incomplete = pendingSignIn(twenty);
        incomplete.*clear = " ";
        EXPECT_FALSE(snapshot(incomplete));
    }

    EXPECT_TRUE(shouldExecuteAutoExchange({twenty + " ", " " + twenty, false}));
    EXPECT_FALSE(shouldExecuteAutoExchange({twenty + "x", twenty, false})) << "edited within the delay";
    EXPECT_FALSE(shouldExecuteAutoExchange({twenty, twenty, true}));
    EXPECT_FALSE(shouldExecuteAutoExchange({" ", " ", false}));
}

} // namespace
} // namespace quendral
