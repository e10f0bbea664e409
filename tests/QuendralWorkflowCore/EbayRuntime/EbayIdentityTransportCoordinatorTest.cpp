#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"

#include <gtest/gtest.h>

#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "support/FakeEbayService.h"

namespace quendral {
namespace {

namespace Identity = EbayIdentityTransportCoordinator;
namespace Runner = EbayRequestRuntimeCoordinator;

/// The real runner against the fake service, with no waiting between attempts.
struct IdentityHarness {
    FakeEbayService ebay;
    std::vector<std::string> lines;

    Identity::Dependencies dependencies()
    {
        auto runner = Runner::Dependencies::live(date::now);
        runner.sleep = [](std::chrono::duration<double>) {};
        return {Runner::makePerformRequest(runner), EbayServiceAddresses::allAt(ebay.origin())};
    }
    Identity::Request request(std::string token)
    {
        return {EbayEnvironment::production, std::move(token),
                [this](const std::string& line) { lines.push_back(line); }};
    }
};

TEST(EbayIdentityTransportCoordinatorTest, TheFirstCandidateThatAnswersNamesTheUser)
{
    IdentityHarness h;
    h.ebay.acceptUserAccessToken("v^1.1#token");
    const auto user = Identity::fetchIdentityUser(h.request(" v^1.1#token"), h.dependencies());
    EXPECT_EQ(user.userId, "t8xq2b9tkmn");
    EXPECT_EQ(user.username, "vintage_finds_co");
    EXPECT_EQ(user.registrationMarketplaceId, "EBAY_US");
    const auto requests = h.ebay.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/commerce/identity/v1/user");
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer  v^1.1#token"); // unchanged, its space included
    EXPECT_EQ(h.lines.front(), "REQUEST 1/3: GET /commerce/identity/v1/user");

    // A 404 moves on to the next address.
    h.ebay.enqueue("GET", "/commerce/identity/v1/user", ScriptedResponse::status(404));
    EXPECT_EQ(Identity::fetchIdentityUser(h.request(" v^1.1#token"), h.dependencies()).username, "vintage_finds_co");
    EXPECT_EQ(h.ebay.requests().back().path, "/commerce/identity/v1/user/");
}

TEST(EbayIdentityTransportCoordinatorTest, OtherFailuresStopTheLookupAtOnce)
{
    IdentityHarness h;
    try {
        Identity::fetchIdentityUser(h.request("expired"), h.dependencies());
        ADD_FAILURE() << "an unknown token was accepted";
    } catch (const OpenAIItemIdentifierError& error) {
        EXPECT_EQ(error.statusCode(), 401);
        EXPECT_EQ(error.message(),
                  "eBay user identity request failed: [errorId 1001] Invalid access token Invalid access "
                  "token. Check the value of the Authorization HTTP request header.");
    }
    EXPECT_EQ(h.ebay.requests().size(), 1u);

    // An answer that does not decode is the runner's decode failure, also without further candidates.
    h.ebay.enqueue("GET", "/commerce/identity/v1/user", ScriptedResponse::json(R"(["not","an","object"])"));
    try {
        Identity::fetchIdentityUser(h.request("any"), h.dependencies());
        ADD_FAILURE() << "an array was read as a user";
    } catch (const OpenAIItemIdentifierError& error) {
        EXPECT_TRUE(Runner::isResponseDecodeFailure(error)) << error.message();
        EXPECT_EQ(error.message().rfind("eBay user identity response decode failed: type_mismatch", 0), 0u);
    }
    EXPECT_EQ(h.ebay.requests().size(), 2u);
}

TEST(EbayIdentityTransportCoordinatorTest, FourNotFoundAnswersGiveTheLastOne)
{
    std::vector<std::string> urls;
    Identity::Dependencies dependencies;
    dependencies.addresses.identityBaseURL = [](EbayEnvironment) { return *Url::parse("https://apiz.test/"); };
    dependencies.addresses.apiBaseURL = [](EbayEnvironment) { return *Url::parse("https://api.test"); };
    dependencies.performRequest = [&](const HttpRequest& request, const std::string& prefix,
                                      const EbayRequestLogger&) -> std::vector<std::uint8_t> {
        urls.push_back(request.url);
        throw OpenAIItemIdentifierError::requestFailed(404, prefix + ": Not Found " + std::to_string(urls.size()));
    };
    try {
        Identity::fetchIdentityUser({EbayEnvironment::sandbox, "t", {}}, dependencies);
        ADD_FAILURE();
    } catch (const OpenAIItemIdentifierError& error) {
        EXPECT_EQ(error.message(), "eBay user identity request failed: Not Found 4");
    }
    EXPECT_EQ(urls, (std::vector<std::string>{
                        "https://apiz.test/commerce/identity/v1/user", "https://apiz.test/commerce/identity/v1/user/",
                        "https://api.test/commerce/identity/v1/user", "https://api.test/commerce/identity/v1/user/"}));

    dependencies.addresses = EbayServiceAddresses::allAt(*Url::parse("relative/base"));
    try {
        Identity::fetchIdentityUser({EbayEnvironment::production, "t", {}}, dependencies);
        ADD_FAILURE();
    } catch (const OpenAIItemIdentifierError& error) {
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(error.message(), "eBay user identity request failed: no valid endpoint URL candidates.");
    }
}

} // namespace
} // namespace quendral
