#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLegacyReturnPolicyMetadataCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Json.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace R = EbayLegacyReturnPolicyMetadataCoordinator;

const Date returnPolicyNow = *date::parseIso8601("2026-04-01T12:00:00Z");

struct ReturnPolicyHarness {
    FakeEbayService ebay;
    FakeEbayTaxonomy taxonomy{ebay};
    std::vector<std::string> tokenCalls;

    R::Dependencies dependencies()
    {
        return {.resolveApplicationAccessToken =
                    [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials& credentials) {
                        tokenCalls.push_back(credentials.clientID);
                        return std::string("app-token");
                    },
                .dataForRequest = EbayCategoryMetadataCoordinator::sendOnce(),
                .addresses = EbayServiceAddresses::allAt(ebay.origin()),
                .now = [] { return returnPolicyNow; }};
    }
    static R::Request request(std::string category, std::string marketplace = "EBAY_US", bool diagnostics = false)
    {
        R::Request made{.marketplaceID = std::move(marketplace),
                        .categoryID = std::move(category),
                        .includeDebugDiagnostics = diagnostics};
        made.credentials.clientID = " app ";
        return made;
    }
    std::string path() const { return FakeEbayTaxonomy::returnPoliciesPath("EBAY_US"); }
};

OpenAIItemIdentifierError returnPolicyFailure(const std::function<void()>& call)
{
    return test::thrownBy<OpenAIItemIdentifierError>(call);
}

TEST(EbayLegacyReturnPolicyMetadataCoordinatorTest, TheAskedCategorysRulesBecomeTradingOptions)
{
    ReturnPolicyHarness h;
    h.taxonomy.setReturnPolicy("EBAY_US", "9355", R"({"categoryId":"9355","categoryTreeId":"0","required":true,
      "domestic":{"returnsAcceptanceEnabled":true,"policyDescriptionEnabled":true,
                  "refundMethods":["money_back"],"returnMethods":["REPLACEMENT","EXCHANGE"],
                  "returnPeriods":[{"unit":"DAY","value":30},{"unit":"day","value":30},{"unit":"MONTH","value":1},
                                   {"unit":"DAY","value":60},{"unit":"DAY","value":0},{"unit":"DAY","value":-1},{"value":14}],
                  "returnShippingCostPayers":[" seller ","BUYER","SELLER","NOBODY"]}})");
    const auto policy = R::fetchCategoryPolicy(h.request(" 9355 \n", " EBAY_US "), h.dependencies());
    EXPECT_EQ(policy.marketplaceID, "EBAY_US");
    EXPECT_EQ(policy.categoryID, "9355");
    EXPECT_TRUE(policy.returnPolicyRequired);
    EXPECT_EQ(policy.syncedAt, returnPolicyNow);
    EXPECT_EQ(policy.domestic, (EbayLegacyReturnPolicyRuleSet{true,
                                                              {"MoneyBack", "MoneyBackOrReplacement"},
                                                              {"Days_30", "Days_60", "Days_0"},
                                                              {"Seller", "Buyer"},
                                                              true}));
    EXPECT_EQ(policy.international, EbayLegacyReturnPolicyRuleSet{}) << "absent details: nothing accepted";

    const auto sent = h.ebay.requests(h.path());
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].queryValue("filter"), "categoryIds:{9355}");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer app-token");
    EXPECT_EQ(sent[0].header("Accept"), "application/json");
    EXPECT_EQ(sent[0].header("Accept-Encoding"), "gzip");
    EXPECT_EQ(h.tokenCalls, std::vector<std::string>{" app "}) << "handed over untrimmed";

    h.ebay.enqueue("GET", h.path(), ScriptedResponse::json(R"({"returnPolicies":[{"categoryId":"1"},
        {"categoryId":"ab","domestic":{"returnMethods":["replacement"]}}]})"));
    const auto chosen = R::fetchCategoryPolicy(h.request("AB"), h.dependencies());
    EXPECT_EQ(chosen.categoryID, "ab") << "matched ignoring case";
    EXPECT_FALSE(chosen.returnPolicyRequired);
    EXPECT_EQ(chosen.domestic.refundOptions, std::vector<std::string>{"MoneyBackOrReplacement"});
}

TEST(EbayLegacyReturnPolicyMetadataCoordinatorTest, NoPolicyForTheAskedCategoryFailsRatherThanAnothers)
{
    ReturnPolicyHarness h;
    h.taxonomy.setReturnPolicy("EBAY_US", "1", R"({"categoryId":"1"})");
    for (std::string_view answer :
         {R"({"returnPolicies":[]})", R"({"returnPolicies":[{"categoryId":"261328","required":true}]})"}) {
        h.ebay.enqueue("GET", h.path(), ScriptedResponse::json(std::string(answer)));
        const auto error = returnPolicyFailure([&] { R::fetchCategoryPolicy(h.request(" 9355 "), h.dependencies()); });
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(error.message(), "No eBay return policy metadata was returned for category 9355.") << answer;
    }
    h.ebay.enqueue("GET", h.path(), ScriptedResponse::json(R"({"policies":[]})"));
    EXPECT_THROW(R::fetchCategoryPolicy(h.request("9355"), h.dependencies()), JsonReadError);
}

TEST(EbayLegacyReturnPolicyMetadataCoordinatorTest, InputsAndFailedAnswersAreReported)
{
    ReturnPolicyHarness h;
    auto error = returnPolicyFailure([&] { R::fetchCategoryPolicy(h.request(" ", "  "), h.dependencies()); });
    EXPECT_EQ(error.message(), "eBay marketplace ID is missing.");
    error = returnPolicyFailure([&] { R::fetchCategoryPolicy(h.request(" "), h.dependencies()); });
    EXPECT_EQ(error.message(), "eBay category ID is missing.");
    error = returnPolicyFailure([&] { R::fetchCategoryPolicy(h.request("1", ".."), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), -1);
    EXPECT_TRUE(h.tokenCalls.empty());
    EXPECT_TRUE(h.ebay.requests().empty());

    h.ebay.enqueue("GET", h.path(), ScriptedResponse::json("{}", 404));
    error = returnPolicyFailure([&] { R::fetchCategoryPolicy(h.request("1"), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), 404);
    EXPECT_EQ(error.message(), "eBay return policy metadata request failed with status 404.");
    h.ebay.enqueue("GET", h.path(), ScriptedResponse::json("{}", 404));
    error = returnPolicyFailure([&] { R::fetchCategoryPolicy(h.request("1", "EBAY_US", true), h.dependencies()); });
    EXPECT_EQ(error.message(), "eBay return policy metadata request failed with status 404. Response: {}");

    auto dependencies = h.dependencies();
    dependencies.dataForRequest = [](const HttpRequest&) { return R::RawResponse{{}, std::nullopt}; };
    error = returnPolicyFailure([&] { R::fetchCategoryPolicy(h.request("1"), dependencies); });
    EXPECT_EQ(error.message(), "No HTTP response for eBay return policy metadata request.");
}

// A refused answer quoted with diagnostics leaks no token it quotes back.
TEST(EbayLegacyReturnPolicyMetadataCoordinatorTest, AnAnswerQuotingTheTokenBackLeaksNothing)
{
    ReturnPolicyHarness h;
    const std::string token = "v^1.1#i^1#p^1#app/token+xyz==";
    R::Dependencies dependencies = h.dependencies();
    dependencies.resolveApplicationAccessToken = [&](EbayEnvironment, const EbayOAuthEnvironmentCredentials&) {
        return token;
    };
    h.ebay.addRoute("GET", h.path(),
                    [](const RecordedRequest& request) { return FakeEbayService::echoingSecrets(request, 401); });
    const auto failure = returnPolicyFailure(
        [&] { R::fetchCategoryPolicy(h.request("9355", "EBAY_US", true), dependencies); });
    const auto secrets = FakeEbayService::sentSecrets(h.ebay.requests().back());
    ASSERT_EQ(secrets, std::vector<std::string>{token});
    EXPECT_EQ(FakeEbayService::leakedSecret(failure.what(), secrets), std::nullopt) << failure.what();
    EXPECT_NE(std::string(failure.what()).find("Invalid access token [REDACTED]"), std::string::npos) << failure.what();
}

} // namespace
} // namespace quendral
