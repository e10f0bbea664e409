#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "support/FakeEbayAccount.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/FakeEbayTrading.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Transports = OpenAIItemIdentifier;
using Kind = OpenAIItemIdentifierError::Kind;

struct TransportHarness {
    FakeEbayService ebay;
    Transports::Transport transport;

    TransportHarness()
    {
        ebay.setDeveloperKeys({"app-id", "cert-id", "Seller-RuName"});
        ebay.issueRefreshToken("v^1.1#r^1#refresh", "https://api.ebay.com/oauth/api_scope");
        transport.addresses = EbayServiceAddresses::allAt(ebay.origin());
        transport.sleep = [](std::chrono::duration<double>) {};
        transport.now = date::now;
    }

    static EbayOAuthEnvironmentCredentials credentials(std::string clientID, std::string clientSecret,
                                                       std::string accessToken, std::string refreshToken)
    {
        EbayOAuthEnvironmentCredentials result;
        result.clientID = std::move(clientID);
        result.clientSecret = std::move(clientSecret);
        result.accessToken = std::move(accessToken);
        result.refreshToken = std::move(refreshToken);
        result.scopes = "https://api.ebay.com/oauth/api_scope";
        return result;
    }
    std::size_t tokenRequestCount() const { return ebay.requests(FakeEbayService::tokenPath).size(); }
};

struct UserTokenCase {
    const char* name;
    EbayOAuthEnvironmentCredentials credentials;
    /// "" when the case fails.
    const char* expectedToken;
    std::optional<Kind> expectedFailure;
    std::size_t expectedTokenRequests;
};

// The user token kind: a stored token is used as it is, even without keys;
// without one the keys are checked before the refresh token, and only then is
// a token refreshed, for this call only.
TEST(OpenAIItemIdentifierTest, UserTokenKindUsesTheStoredTokenOrRefreshesAfterCheckingTheKeys)
{
    using H = TransportHarness;
    const std::vector<UserTokenCase> cases = {
        {"stored token, no keys", H::credentials("", "", "v^1.1#i^1#stored", ""), "v^1.1#i^1#stored", {}, 0},
        {"no tokens", H::credentials("app-id", "cert-id", "", ""), "", Kind::missingEbayUserOAuthCredentials, 0},
        {"no tokens, blank secret", H::credentials("app-id", " ", "", ""), "", Kind::missingEbayApplicationCredentials,
         0},
        {"refresh token, no secret", H::credentials("app-id", "", "", "v^1.1#r^1#refresh"), "",
         Kind::missingEbayApplicationCredentials, 0},
        {"refresh token", H::credentials(" app-id ", "cert-id\n", "  ", "v^1.1#r^1#refresh"), nullptr, {}, 1},
    };
    for (const UserTokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TransportHarness h;
        const auto resolve = Transports::userTokenResolver(h.transport);
        if (c.expectedFailure) {
            const auto error = test::thrownBy<OpenAIItemIdentifierError>(
                [&] { resolve(EbayEnvironment::production, c.credentials); });
            EXPECT_EQ(error.kind(), *c.expectedFailure);
        } else {
            const std::string token = resolve(EbayEnvironment::production, c.credentials);
            EXPECT_EQ(token, c.expectedToken ? std::string(c.expectedToken) : h.ebay.issuedTokens().back());
        }
        EXPECT_EQ(h.tokenRequestCount(), c.expectedTokenRequests);
    }
}

TEST(OpenAIItemIdentifierTest, ApplicationTokenKindFetchesAFreshTokenAtEveryCall)
{
    TransportHarness h;
    const auto resolve = Transports::applicationTokenResolver(h.transport);
    const auto keys = TransportHarness::credentials(" app-id", "cert-id ", "v^1.1#i^1#stored", "");
    const std::string first = resolve(EbayEnvironment::production, keys);
    const std::string second = resolve(EbayEnvironment::production, keys);
    EXPECT_NE(first, "v^1.1#i^1#stored");
    EXPECT_NE(first, second);
    EXPECT_EQ(h.tokenRequestCount(), 2u);

    const auto error = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { resolve(EbayEnvironment::production, TransportHarness::credentials("app-id", "", "", "")); });
    EXPECT_EQ(error.kind(), Kind::missingEbayApplicationCredentials);
}

// The raw sender and the status reader hand an HTTP error back as an answer;
// the request performer turns it into the runner's failure.
TEST(OpenAIItemIdentifierTest, StatusReaderGivesTheHttpStatusAndThePerformerFailsOnIt)
{
    TransportHarness h;
    HttpRequest request;
    request.url = h.ebay.url("/sell/metadata/v1/nowhere");

    const auto answer = Transports::statusReader(h.transport)(request);
    EXPECT_EQ(answer.statusCode, 404);
    EXPECT_FALSE(answer.data.empty());
    EXPECT_EQ(Transports::rawSender(h.transport)(request).statusCode, 404);

    const auto failure = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { Transports::requestPerformer(h.transport)(request, "eBay lookup failed", {}); });
    EXPECT_EQ(failure.statusCode(), 404);
    EXPECT_EQ(h.ebay.requests("/sell/metadata/v1/nowhere").size(), 3u);
}

// A stopped operation sends nothing more, whichever closure it reaches.
TEST(OpenAIItemIdentifierTest, EveryKindHonoursTheOperationsCancellation)
{
    TransportHarness h;
    h.transport.cancellation.cancel();
    HttpRequest request;
    request.url = h.ebay.url("/sell/metadata/v1/anything");
    const auto refreshing = TransportHarness::credentials("app-id", "cert-id", "", "v^1.1#r^1#refresh");

    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"raw sender", [&] { Transports::rawSender(h.transport)(request); }},
        {"status reader", [&] { Transports::statusReader(h.transport)(request); }},
        {"request performer", [&] { Transports::requestPerformer(h.transport)(request, "eBay lookup failed", {}); }},
        {"user token", [&] { Transports::userTokenResolver(h.transport)(EbayEnvironment::production, refreshing); }},
        {"application token",
         [&] { Transports::applicationTokenResolver(h.transport)(EbayEnvironment::production, refreshing); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_THROW(call(), CancellationError);
    }
    EXPECT_TRUE(h.ebay.requests().empty());
}

TEST(OpenAIItemIdentifierTest, MarketSnapshotBundleSearchesItsMarketplaceOnAllThreeBrowseClosures)
{
    TransportHarness h;
    FakeEbayBrowseCatalog browse(h.ebay);
    browse.addListing({.itemId = "v1|1|0", .title = "Brass Desk Lamp", .price = "40.00", .categoryId = "112581"});
    const auto dependencies = Transports::ebayMarketSnapshotDependencies("EBAY_GB", h.transport);

    dependencies.resolveFirstCatalogEPID("brass lamp", EbayEnvironment::production, "user-token");
    dependencies.resolveFirstBrowseEPID("brass lamp", EbayEnvironment::production, "app-token");
    dependencies.fetchBrowseSearchResponse({.query = "brass lamp"}, EbayEnvironment::production, "app-token");

    const auto requests = h.ebay.requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const RecordedRequest& sent : requests) {
        SCOPED_TRACE(sent.path);
        EXPECT_EQ(sent.header("X-EBAY-C-MARKETPLACE-ID"), "EBAY_GB");
    }
}

TEST(OpenAIItemIdentifierTest, CredentialTestProbesTheUSSiteAndAsksIdentityWithTheUserToken)
{
    TransportHarness h;
    FakeEbayBrowseCatalog browse(h.ebay);
    h.ebay.acceptUserAccessToken("v^1.1#i^1#stored");

    const auto result = Transports::testEbayCredentials(
        EbayEnvironment::production, TransportHarness::credentials("app-id", "cert-id", "v^1.1#i^1#stored", ""),
        h.transport);

    EXPECT_TRUE(result.isPassed()) << result.message;
    const auto probes = h.ebay.requests(FakeEbayBrowseCatalog::searchPath);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].header("X-EBAY-C-MARKETPLACE-ID"), "EBAY_US");
    EXPECT_EQ(probes[0].header("Authorization"), "Bearer " + h.ebay.issuedTokens().back());
    std::vector<RecordedRequest> identity;
    for (const RecordedRequest& sent : h.ebay.requests()) {
        if (sent.path.starts_with("/commerce/identity/")) identity.push_back(sent);
    }
    ASSERT_FALSE(identity.empty());
    EXPECT_EQ(identity[0].header("Authorization"), "Bearer v^1.1#i^1#stored");
}

TEST(OpenAIItemIdentifierTest, CategoryMetadataBundleReadsTheAspectsWithTheUserToken)
{
    TransportHarness h;
    FakeEbayTaxonomy taxonomy(h.ebay);
    taxonomy.setItemAspects("0", "19006", R"({"aspects":[{"localizedAspectName":"Brand",
        "aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}}]})");

    const auto requirements = EbayCategoryMetadataCoordinator::fetchFieldRequirements(
        {.categoryID = "19006",
         .categoryTreeID = "0",
         .marketplaceID = "EBAY_US",
         .credentials = TransportHarness::credentials("app-id", "cert-id", "", "v^1.1#r^1#refresh")},
        Transports::ebayCategoryMetadataDependencies(h.transport));

    EXPECT_EQ(requirements.requiredFieldNames, std::vector<std::string>{"Brand"});
    const auto aspects = h.ebay.requests(FakeEbayTaxonomy::aspectsPath("0"));
    ASSERT_EQ(aspects.size(), 1u);
    EXPECT_EQ(aspects[0].header("Authorization"), "Bearer " + h.ebay.issuedTokens().back());
}

// The account data snapshot runs every step with the stored user token: the
// seller-profile opt-in over the Trading runtime, identity, policies, store
// categories and locations, stamped with the transport's clock.
TEST(OpenAIItemIdentifierTest, AccountDataSnapshotRunsEveryStepOverTheSharedRunner)
{
    TransportHarness h;
    const std::string token = "v^1.1#i^1#stored";
    h.ebay.acceptUserAccessToken(token);
    FakeEbayTrading trading(h.ebay);
    trading.acceptUserAccessToken(token);
    trading.setAnswer("GetUserPreferences",
                      FakeEbayTrading::answer("GetUserPreferences", "Success",
                                              "  <SellerProfilePreferences>\n    <SellerProfileOptedIn>true"
                                              "</SellerProfileOptedIn>\n  </SellerProfilePreferences>"));
    FakeEbayAccount account(h.ebay);
    account.setPolicies("fulfillment", R"({"total":0,"fulfillmentPolicies":[]})");
    account.setPolicies("payment", R"({"total":1,"paymentPolicies":[{"paymentPolicyId":"6196940000",
        "name":"Immediate pay","marketplaceId":"EBAY_US","immediatePay":true}]})");
    account.setPolicies("return", R"({"total":0,"returnPolicies":[]})");
    account.setStoreCategories(R"({"storeCategories":[{"categoryId":"1","categoryName":"Lamps"}]})");
    account.setLocations("[]");
    const Date syncTime = *date::parseIso8601("2026-05-01T12:00:00Z");
    h.transport.now = [syncTime] { return syncTime; };

    const auto snapshot = Transports::fetchEbayAccountDataSnapshot(
        {.credentials = TransportHarness::credentials("app-id", "cert-id", token, ""), .marketplaceID = " EBAY_US "},
        h.transport);

    EXPECT_TRUE(snapshot.sellerProfileOptedIn);
    EXPECT_EQ(snapshot.identity.username, "vintage_finds_co");
    EXPECT_EQ(snapshot.policies.paymentPolicies.size(), 1u);
    EXPECT_EQ(snapshot.storeCategories.size(), 1u);
    EXPECT_EQ(snapshot.syncedAt, syncTime);
    EXPECT_EQ(trading.requests("GetUserPreferences").size(), 1u);
    EXPECT_EQ(h.tokenRequestCount(), 0u);
}

// The inventory-mapping photo upload resolves its token first: a token
// failure uploads nothing, not even a readable photo.
TEST(OpenAIItemIdentifierTest, InventoryMappingUploadStopsAtATokenFailureBeforeAnyPhoto)
{
    TransportHarness h;
    const auto error = test::thrownBy<OpenAIItemIdentifierError>([&] {
        Transports::uploadEbayInventoryMappingImages(
            {.imageFiles = {"/nonexistent/photo.jpg"},
             .credentials = TransportHarness::credentials("app-id", "cert-id", "", "")},
            h.transport);
    });
    EXPECT_EQ(error.kind(), Kind::missingEbayUserOAuthCredentials);
    EXPECT_TRUE(h.ebay.requests().empty());
}

} // namespace
} // namespace quendral
