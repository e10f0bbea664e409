#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthTransportCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Json.h"
#include "support/FakeEbayService.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Transport = EbayOAuthTransportCoordinator;
using Kind = OpenAIItemIdentifierError::Kind;

struct TokenHarness {
    FakeEbayService ebay;
    Transport::Dependencies dependencies;
    EbayOAuthEnvironmentCredentials credentials;

    TokenHarness()
    {
        dependencies.addresses = EbayServiceAddresses::allAt(ebay.origin());
        ebay.setDeveloperKeys({"app-id", "cert-id", "Seller-App-RuName"});
        credentials.clientID = "app-id\n";
        credentials.clientSecret = " cert-id";
        credentials.ruName = "Seller-App-RuName ";
        credentials.scopes = "";
    }
    std::vector<RecordedRequest> tokenRequests() const { return ebay.requests(FakeEbayService::tokenPath); }
    void script(ScriptedResponse response)
    {
        ebay.enqueue("POST", std::string(FakeEbayService::tokenPath), std::move(response));
    }
};

OpenAIItemIdentifierError sharedFailure(const std::function<void()>& action)
{
    return test::thrownBy<OpenAIItemIdentifierError>(action);
}

TEST(EbayOAuthTransportCoordinatorTest, GrantsSendTrimmedKeysAndTheirFormPairs)
{
    TokenHarness h;
    const auto appToken = Transport::fetchApplicationAccessToken(EbayEnvironment::production, h.credentials,
                                                                 h.dependencies);
    EXPECT_EQ(h.ebay.issuedTokens().back(), appToken);
    auto requests = h.tokenRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].header("Authorization"), "Basic " + crypto::base64Encode(std::string("app-id:cert-id")));
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    // Written as a URL query item is: the scope URI stays readable, "&", "=", "+" and the rest are escaped.
    EXPECT_EQ(requests[0].body, "grant_type=client_credentials&scope=https://api.ebay.com/oauth/api_scope");

    h.ebay.issueAuthorizationCode("v^1.1#i^1#code", "verifier-64", "https://api.ebay.com/oauth/api_scope a:b");
    h.credentials.authorizationCode = " v^1.1#i^1#code ";
    h.credentials.codeVerifier = "verifier-64";
    const auto exchanged = Transport::exchangeAuthorizationCode(EbayEnvironment::sandbox, h.credentials,
                                                                h.dependencies);
    EXPECT_FALSE(exchanged.accessToken.empty());
    EXPECT_FALSE(exchanged.refreshToken.empty());
    EXPECT_EQ(exchanged.expiresInSeconds, 7200);
    EXPECT_EQ(exchanged.refreshTokenExpiresInSeconds, 47304000);
    EXPECT_EQ(
        h.tokenRequests().back().body,
        "grant_type=authorization_code&code=v%5E1.1%23i%5E1%23code&redirect_uri=Seller-App-RuName&code_verifier=verifier-64");

    // Empty scopes send two pairs; a scope named twice is sent once, as first written.
    h.credentials.refreshToken = exchanged.refreshToken;
    h.credentials.scopes = "  ";
    const auto refreshed = Transport::refreshUserAccessToken(EbayEnvironment::production, h.credentials,
                                                             h.dependencies);
    EXPECT_FALSE(refreshed.accessToken.empty());
    EXPECT_EQ(refreshed.refreshToken, "");
    EXPECT_EQ(h.tokenRequests().back().body,
              "grant_type=refresh_token&refresh_token=" + percentEncodeQueryValue(exchanged.refreshToken));
    h.credentials.scopes = "a:b A:B";
    Transport::refreshUserAccessToken(EbayEnvironment::production, h.credentials, h.dependencies);
    EXPECT_NE(h.tokenRequests().back().body.find("&scope=a:b"), std::string::npos);
    EXPECT_EQ(h.tokenRequests().back().body.find("A:B"), std::string::npos);
    h.credentials.scopes = "a+b c&d=e"; // never granted, so refused; what was sent is what counts here
    EXPECT_THROW(Transport::refreshUserAccessToken(EbayEnvironment::production, h.credentials, h.dependencies),
                 OpenAIItemIdentifierError);
    EXPECT_TRUE(h.tokenRequests().back().body.ends_with("&scope=a%2Bb%20c%26d%3De"));
}

TEST(EbayOAuthTransportCoordinatorTest, BlankKeysAreRefusedBeforeAnyRequest)
{
    TokenHarness h;
    h.credentials.clientSecret = "   ";
    h.credentials.refreshToken = "refresh";
    h.credentials.authorizationCode = "code";
    h.credentials.codeVerifier = "verifier";
    EXPECT_EQ(sharedFailure([&] {
                  Transport::fetchApplicationAccessToken(EbayEnvironment::production, h.credentials, h.dependencies);
              }).kind(),
              Kind::missingEbayApplicationCredentials);
    EXPECT_EQ(sharedFailure([&] {
                  Transport::exchangeAuthorizationCode(EbayEnvironment::production, h.credentials, h.dependencies);
              }).kind(),
              Kind::missingEbayCredentials);
    EXPECT_EQ(sharedFailure([&] {
                  Transport::refreshUserAccessToken(EbayEnvironment::production, h.credentials, h.dependencies);
              }).kind(),
              Kind::missingEbayCredentials);
    h.credentials.clientSecret = "cert-id";
    h.credentials.codeVerifier = "\n";
    EXPECT_EQ(sharedFailure([&] {
                  Transport::exchangeAuthorizationCode(EbayEnvironment::production, h.credentials, h.dependencies);
              }).kind(),
              Kind::missingEbayCredentials);
    EXPECT_TRUE(h.tokenRequests().empty());
}

TEST(EbayOAuthTransportCoordinatorTest, AnswersAreReadAndRefusalsWordedOnce)
{
    TokenHarness h;
    h.credentials.refreshToken = "v^1.1#i^1#r^1#refresh-token-value";
    h.script(ScriptedResponse::json(R"({"access_token":"only-access"})"));
    EXPECT_EQ(Transport::refreshUserAccessToken(EbayEnvironment::production, h.credentials, h.dependencies),
              (EbayOAuthTokenResult{"only-access", "", 0, std::nullopt, ""}));

    struct Case {
        std::string_view name;
        ScriptedResponse response;
        std::string message;
    };
    const std::string prefix = "eBay refresh token request failed: ";
    const Case cases[] = {
        {"description", FakeEbayService::oauthError(400, "invalid_grant", "  the refresh token is invalid  "),
         prefix + "the refresh token is invalid"},
        {"error only", ScriptedResponse::json(R"({"error":"invalid_client"})", 401), prefix + "invalid_client"},
        {"REST errors", FakeEbayService::restErrors(500, {{10001, "System error"}, {2, "second"}}),
         prefix + "System error"},
        {"empty body", ScriptedResponse::status(503), prefix},
        {"not UTF-8", ScriptedResponse::text("\xFF\xFE", 502), prefix + "Unknown error"},
        {"a secret echoed back", ScriptedResponse::text("refresh_token=v^1.1#r^1#secret&x=1", 400),
         prefix + "refresh_token=[REDACTED]&x=1"},
    };
    for (const auto& c : cases) {
        h.script(c.response);
        const auto failure = sharedFailure(
            [&] { Transport::refreshUserAccessToken(EbayEnvironment::production, h.credentials, h.dependencies); });
        EXPECT_EQ(failure.statusCode(), c.response.statusCode) << c.name;
        EXPECT_EQ(failure.message(), c.message) << c.name;
    }

    // One attempt, whatever the status.
    const auto before = h.tokenRequests().size();
    h.script(ScriptedResponse::status(503));
    EXPECT_THROW(Transport::fetchApplicationAccessToken(EbayEnvironment::production, h.credentials, h.dependencies),
                 OpenAIItemIdentifierError);
    EXPECT_EQ(h.tokenRequests().size(), before + 1);
}

TEST(EbayOAuthTransportCoordinatorTest, UnreadableSuccessBodiesThrowTheReadErrorWithoutTheToken)
{
    TokenHarness h;
    h.credentials.refreshToken = "refresh";
    struct Case {
        std::string body;
        JsonReadError::Kind kind;
    };
    const Case cases[] = {
        {R"({"access_token":"v^1.1#i^1#SECRET-PART)", JsonReadError::Kind::dataCorrupted},
        {R"({"token":"v^1.1#i^1#SECRET-PART"})", JsonReadError::Kind::keyNotFound},
        {R"({"access_token":"v^1.1#i^1#SECRET-PART","expires_in":"7200"})", JsonReadError::Kind::typeMismatch},
    };
    for (const auto& c : cases) {
        h.script(ScriptedResponse::json(c.body));
        try {
            Transport::refreshUserAccessToken(EbayEnvironment::production, h.credentials, h.dependencies);
            ADD_FAILURE() << c.body;
        } catch (const JsonReadError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.body;
            EXPECT_EQ(std::string(error.what()).find("SECRET"), std::string::npos) << error.what();
        }
    }
}

TEST(EbayOAuthTransportCoordinatorTest, TransportFailuresAndCancellation)
{
    TokenHarness h;
    h.script(ScriptedResponse::dropped());
    const auto failure = sharedFailure(
        [&] { Transport::fetchApplicationAccessToken(EbayEnvironment::production, h.credentials, h.dependencies); });
    EXPECT_EQ(failure.statusCode(), -1);
    EXPECT_EQ(failure.message(), "eBay client-credentials token request failed: The network connection was lost.");

    h.dependencies.cancellation.cancel();
    EXPECT_THROW(Transport::fetchApplicationAccessToken(EbayEnvironment::production, h.credentials, h.dependencies),
                 CancellationError);
}

// An answer that quotes the client secret, the code, the verifier or the
// refresh token back without a label the patterns know leaks none of them.
TEST(EbayOAuthTransportCoordinatorTest, NoGrantQuotesASecretItSentBack)
{
    TokenHarness h;
    h.ebay.addRoute("POST", std::string(FakeEbayService::tokenPath),
                    [](const RecordedRequest& request) { return FakeEbayService::echoingSecrets(request, 401); });
    h.credentials.clientID = "Quendral-App-PRD-1a2b3c4d";
    h.credentials.clientSecret = "PRD-5e6f7a8b9c0d-secret^x";
    h.credentials.authorizationCode = "v^1.1#i^1#f^0#I^3#r^1#code/with+plus==";
    h.credentials.codeVerifier = "verifier-0123456789abcdef";
    h.credentials.refreshToken = "v^1.1#i^1#r^1#p^3#refresh/token+value==";
    const std::function<void()> grants[] = {
        [&] { Transport::fetchApplicationAccessToken(EbayEnvironment::production, h.credentials, h.dependencies); },
        [&] { Transport::exchangeAuthorizationCode(EbayEnvironment::production, h.credentials, h.dependencies); },
        [&] { Transport::refreshUserAccessToken(EbayEnvironment::production, h.credentials, h.dependencies); },
    };
    for (std::size_t grant = 0; grant < std::size(grants); ++grant) {
        const auto failure = sharedFailure(grants[grant]);
        const auto secrets = FakeEbayService::sentSecrets(h.tokenRequests().back());
        EXPECT_GE(secrets.size(), grant == 0 ? 2u : 3u) << "grant " << grant;
        EXPECT_EQ(FakeEbayService::leakedSecret(failure.what(), secrets), std::nullopt) << failure.what();
        EXPECT_NE(std::string(failure.what()).find("Invalid access token [REDACTED]"), std::string::npos)
            << failure.what();
    }
}

} // namespace
} // namespace quendral
