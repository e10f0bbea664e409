#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthTransportCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "support/FakeEbayService.h"

namespace quendral {
namespace {

using EbayRequestRuntimeCoordinator::sanitizedDebugBodySnippet;
using EbayRequestRuntimeCoordinator::sanitizedDebugText;
using EbayRequestRuntimeCoordinator::sanitizedQuotedAnswerText;

TEST(EbayRequestRuntimeRedactionTest, MasksEveryCredentialFormAndNothingElse)
{
    struct Case {
        std::string_view text;
        std::string_view redacted;
    };
    const Case cases[] = {
        {"Authorization header was bearer abc.DEF-123~+/==", "Authorization header was Bearer [REDACTED]"},
        {"token Bearer v^1.1#i^1#t^Ul4x== rest", "token Bearer [REDACTED] rest"},
        {"Basic ZmFrZTpzZWNyZXQ=", "Basic [REDACTED]"},
        {"grant_type=refresh_token&refresh_token=v^1.1#r^1&scope=x",
         "grant_type=refresh_token&refresh_token=[REDACTED]&scope=x"},
        {"/v1?API-KEY=k1&apikey=k2&api_key=k3 x", "/v1?API-KEY=[REDACTED]&apikey=[REDACTED]&api_key=[REDACTED] x"},
        {"client_id=a&client_secret=b&password=c&access_token=d&authorization=e",
         "client_id=[REDACTED]&client_secret=[REDACTED]&password=[REDACTED]&access_token=[REDACTED]&authorization=[REDACTED]"},
        {"?key=AIza123&code=v^1.1#c&code_verifier=abc~def", "?key=[REDACTED]&code=[REDACTED]&code_verifier=[REDACTED]"},
        {"postal_code=10001&zipcode=1&monkey=banana&errorcode=5",
         "postal_code=10001&zipcode=1&monkey=banana&errorcode=5"},
        {R"({"Client_Secret" : "s3cr\"et", "postalCode":"10001", "code":"abc"})",
         R"({"Client_Secret":"[REDACTED]", "postalCode":"10001", "code":"[REDACTED]"})"},
        {R"({"x-goog-api-key":"AIza","x-api-key":"sk-ant"})",
         R"({"x-goog-api-key":"[REDACTED]","x-api-key":"[REDACTED]"})"},
        {R"({"refresh_token":"v^1.1#i^1#r^1#cut-off)", R"({"refresh_token":"[REDACTED]")"},
        {"x-api-key: sk-ant-123\nX-Goog-Api-Key:AIza\nAuthorization: Token zzz\nAccept: */*",
         "x-api-key: [REDACTED]\nX-Goog-Api-Key:[REDACTED]\nAuthorization: [REDACTED]\nAccept: */*"},
        {"X-EBAY-API-IAF-TOKEN: v^1.1#i^1#p^3\nX-EBAY-API-SITEID: 0",
         "X-EBAY-API-IAF-TOKEN: [REDACTED]\nX-EBAY-API-SITEID: 0"},
        {R"({"X-EBAY-API-IAF-TOKEN":"v^1.1#i^1"})", R"({"X-EBAY-API-IAF-TOKEN":"[REDACTED]"})"},
        {"No credentials here: category 123, postal code 10001.",
         "No credentials here: category 123, postal code 10001."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sanitizedDebugText(c.text), c.redacted) << c.text;
        EXPECT_EQ(sanitizedDebugText(sanitizedDebugText(c.text)), c.redacted) << "not stable: " << c.text;
    }
}

TEST(EbayRequestRuntimeRedactionTest, SnippetsAndQuotesAreCutBeforeRedaction)
{
    const std::string body = R"({"error":"x","access_token":")" + std::string(400, 'T') + "\"}";
    const std::vector<std::uint8_t> bytes(body.begin(), body.end());
    // The cut lands inside the token; the member is still masked.
    EXPECT_EQ(sanitizedDebugBodySnippet(bytes, 40), R"({"error":"x","access_token":"[REDACTED]")");

    const std::string longText = "access_token=" + std::string(2100, 'T');
    EXPECT_EQ(sanitizedQuotedAnswerText(longText), "access_token=[REDACTED]");
    EXPECT_EQ(sanitizedQuotedAnswerText(std::string(2001, 'a')), std::string(2000, 'a') + "...");
    EXPECT_EQ(sanitizedQuotedAnswerText(std::string(2000, 'a')), std::string(2000, 'a'));
    // Characters, not bytes: 2,000 accented letters are quoted whole.
    std::string accents;
    for (int i = 0; i < 2000; ++i) accents += "é";
    EXPECT_EQ(sanitizedQuotedAnswerText(accents), accents);
}

TEST(EbayRequestRuntimeRedactionTest, NoSecretLeavesThroughLogLinesOrErrorTexts)
{
    FakeEbayService ebay;
    const std::string clientSecret = "cert-Zq81-SECRET";
    const std::string code = "v^1.1#i^1#f^0#I^3#r^1#p^3#t^Ul41XzI6CODE-SECRET";
    const std::string verifier = "pkce-verifier-SECRET-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    ebay.setDeveloperKeys({"app-id", clientSecret, "Seller-App-RuName"});
    ebay.issueAuthorizationCode(code, verifier, "https://api.ebay.com/oauth/api_scope");

    // Every line the runner writes, as a debug-level run log would keep it.
    std::mutex mutex;
    std::vector<std::string> texts;
    const EbayRequestLogger logger = [&](const std::string& line) {
        std::lock_guard lock(mutex);
        texts.push_back(line);
    };
    const auto record = [&](const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& error) {
            texts.push_back(error.what());
            return;
        }
        ADD_FAILURE() << "expected a failure";
    };

    EbayOAuthTransportCoordinator::Dependencies transport;
    transport.addresses = EbayServiceAddresses::allAt(ebay.origin());
    EbayAuthorizationCoordinator::Dependencies authorization;
    authorization.exchangeAuthorizationCode = [&](EbayEnvironment e, const EbayOAuthEnvironmentCredentials& c) {
        return EbayOAuthTransportCoordinator::exchangeAuthorizationCode(e, c, transport);
    };
    authorization.refreshAccessToken = [&](EbayEnvironment e, const EbayOAuthEnvironmentCredentials& c) {
        return EbayOAuthTransportCoordinator::refreshUserAccessToken(e, c, transport);
    };
    authorization.now = date::now;
    auto runnerDependencies = EbayRequestRuntimeCoordinator::Dependencies::live(date::now);
    runnerDependencies.sleep = [](std::chrono::duration<double>) {};
    const auto runner = EbayRequestRuntimeCoordinator::makePerformRequest(runnerDependencies);

    EbayOAuthEnvironmentCredentials credentials;
    credentials.clientID = "app-id";
    credentials.clientSecret = clientSecret;
    credentials.ruName = "Seller-App-RuName";
    credentials.scopes = "https://api.ebay.com/oauth/api_scope";
    credentials.state = "sent-state";
    credentials.codeVerifier = verifier;
    credentials.authorizationCode = code;
    const std::string tokenPath(FakeEbayService::tokenPath);

    // A refused exchange whose answer echoes the code and the verifier, then the exchange that works.
    ebay.enqueue(
        "POST", tokenPath,
        FakeEbayService::oauthError(400, "invalid_grant", "code=" + code + "&code_verifier=" + verifier + " refused"));
    record([&] {
        EbayAuthorizationCoordinator::exchangeAuthorizationCode(
            {EbayEnvironment::production, credentials, "sent-state"}, authorization);
    });
    const auto tokens = EbayAuthorizationCoordinator::exchangeAuthorizationCode(
        {EbayEnvironment::production, credentials, "sent-state"}, authorization);
    credentials = EbayAuthorizationCoordinator::updatedCredentials(credentials, tokens, date::now());
    credentials.accessTokenExpiresAt = date::now(); // due: the next readiness check refreshes

    // A refresh that works, one refused with the refresh token echoed, one whose answer is cut inside the token.
    credentials = EbayAuthorizationCoordinator::ensureAuthorizationReadyForRun(
        {EbayEnvironment::production, credentials, {}}, authorization);
    credentials.accessTokenExpiresAt = date::now();
    ebay.enqueue("POST", tokenPath,
                 ScriptedResponse::json(R"({"errors":[{"errorId":1,"message":"refresh_token=)" + tokens.refreshToken +
                                            R"( and Basic )" + crypto::base64Encode("app-id:" + clientSecret) +
                                            R"("}]})",
                                        400));
    record([&] {
        EbayAuthorizationCoordinator::ensureAuthorizationReadyForRun({EbayEnvironment::production, credentials, {}},
                                                                     authorization);
    });
    ebay.enqueue("POST", tokenPath, ScriptedResponse::json(R"({"access_token":")" + tokens.accessToken.substr(0, 20)));
    record([&] {
        EbayAuthorizationCoordinator::refreshAccessToken(EbayEnvironment::production, credentials, authorization);
    });

    // Calls through the runner: the identity lookup, and failing calls whose answers echo every secret.
    EbayIdentityTransportCoordinator::fetchIdentityUser({EbayEnvironment::production, credentials.accessToken, logger},
                                                        {runner, EbayServiceAddresses::allAt(ebay.origin())});
    const std::string echo = R"({"errors":[{"message":"Authorization: Bearer )" + credentials.accessToken +
                             R"(","longMessage":"{\"client_secret\":\")" + clientSecret + R"(\",\"refresh_token\":\")" +
                             credentials.refreshToken + R"(\"}"}]})";
    const std::string path = "/sell/account/v1/privilege";
    const std::string query = "?api_key=" + percentEncodeQueryValue(credentials.accessToken) +
                              "&code=" + percentEncodeQueryValue(code);
    for (int i = 0; i < 3; ++i) ebay.enqueue("GET", path, ScriptedResponse::json(echo, 503));
    ebay.enqueue(
        "POST", path,
        ScriptedResponse::text("access_token=" + credentials.accessToken + "\ncode_verifier=" + verifier, 400));
    for (const std::string method : {"GET", "POST"}) {
        HttpRequest request;
        request.method = method;
        request.url = ebay.url(path + query);
        request.headers = {{"Authorization", "Bearer " + credentials.accessToken}};
        record([&] { runner(request, "eBay privilege request failed", logger); });
    }

    std::vector<std::string> secrets = ebay.issuedTokens();
    secrets.insert(secrets.end(), {clientSecret, code, verifier, crypto::base64Encode("app-id:" + clientSecret)});
    ASSERT_GE(secrets.size(), 7u);
    EXPECT_GE(texts.size(), 12u);
    for (const auto& text : texts) {
        for (const auto& secret : secrets) {
            // A secret's longer tail would be as bad as the whole: look for a telling piece of it.
            const std::string piece = secret.substr(secret.size() > 12 ? secret.size() - 12 : 0);
            EXPECT_EQ(text.find(piece), std::string::npos) << "\"" << piece << "\" in: " << text;
        }
    }
}

} // namespace
} // namespace quendral
