#include "QuendralWorkflowCore/CategorySelection/EbayTaxonomyCategorySuggestionCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "support/FakeEbayService.h"

namespace quendral {
namespace {

namespace T = EbayTaxonomyCategorySuggestionCoordinator;

class EbayTaxonomyCategorySuggestionTest : public ::testing::Test {
protected:
    T::Dependencies dependencies()
    {
        return {.resolveApplicationAccessToken =
                    [this](EbayEnvironment, const std::string& appID, const std::string& secret) {
                        tokenRequests.push_back(appID + "/" + secret);
                        return std::string("app-token");
                    },
                .performRequest =
                    [this, runner = EbayRequestRuntimeCoordinator::makePerformRequest(runnerDependencies())](
                        const HttpRequest& request, const std::string& prefix, const EbayRequestLogger& logger) {
                        prefixes.push_back(prefix);
                        return runner(request, prefix, logger);
                    },
                .addresses = EbayServiceAddresses::allAt(ebay.origin())};
    }
    static EbayRequestRuntimeCoordinator::Dependencies runnerDependencies()
    {
        auto runner = EbayRequestRuntimeCoordinator::Dependencies::live(date::now);
        runner.sleep = [](std::chrono::duration<double>) {};
        return runner;
    }
    std::vector<EbayTaxonomyCategoryRecommendation> fetch(std::string query, std::string tree = "0")
    {
        return T::fetchSuggestions(
            {.query = std::move(query), .categoryTreeID = std::move(tree), .appID = "app", .clientSecret = "secret"},
            dependencies());
    }
    std::string failure(std::string query, std::string tree)
    {
        try {
            fetch(std::move(query), std::move(tree));
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.statusCode(), -1);
            return error.message();
        }
        return "(no failure)";
    }

    void answer(ScriptedResponse response)
    {
        ebay.enqueue("GET", "/commerce/taxonomy/v1/category_tree/0/get_category_suggestions", std::move(response));
    }
    std::size_t requestCount() const { return ebay.requests().size(); }

    FakeEbayService ebay;
    std::vector<std::string> tokenRequests;
    std::vector<std::string> prefixes;
};

TEST_F(EbayTaxonomyCategorySuggestionTest, SuggestionsBecomeRankedRecommendations)
{
    answer(ScriptedResponse::json(R"({
        "categorySuggestions": [
          {"category": {"categoryId": " 15687 ", "categoryName": " T-Shirts "},
           "categoryTreeNodeAncestors": [
             {"categoryId": "185100", "categoryName": "Tops", "categoryTreeNodeLevel": 2},
             {"categoryId": "11450", "categoryName": "Clothing", "categoryTreeNodeLevel": 1},
             {"categoryId": "0", "categoryName": "Root", "categoryTreeNodeLevel": 0}],
           "categoryTreeNodeLevel": 3, "relevancy": "HIGH"},
          {"category": {"categoryId": "  ", "categoryName": "Skipped"}},
          {"category": {"categoryId": "1", "categoryName": "Shirts"},
           "categoryTreeNodeAncestors": [{"categoryId": "9", "categoryName": "Vintage"}, {"categoryId": "0", "categoryName": "Root", "categoryTreeNodeLevel": 0}]},
          {"category": {"categoryId": "2", "categoryName": "Bare"},
           "categoryTreeNodeAncestors": [{"categoryId": "0", "categoryName": "Root", "categoryTreeNodeLevel": 0}]}
        ],
        "categoryTreeId": "0", "categoryTreeVersion": "130"})"));
    const std::string longQuery(400, 'q');
    const auto recommendations = fetch(longQuery, " 0 ");
    EXPECT_EQ(recommendations,
              (std::vector<EbayTaxonomyCategoryRecommendation>{
                  {"15687", "Clothing \\ Tops \\ T-Shirts", 1}, {"1", "Vintage \\ Shirts", 3}, {"2", "Bare", 4}}));

    ASSERT_EQ(requestCount(), 1U);
    const RecordedRequest sent = ebay.requests().front();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.path, "/commerce/taxonomy/v1/category_tree/0/get_category_suggestions");
    EXPECT_EQ(sent.queryValue("q"), std::string(350, 'q'));
    EXPECT_EQ(sent.header("Authorization"), "Bearer app-token");
    EXPECT_EQ(sent.header("Accept"), "application/json");
    EXPECT_EQ(sent.header("X-EBAY-C-MARKETPLACE-ID"), std::nullopt);
    EXPECT_EQ(tokenRequests, (std::vector<std::string>{"app/secret"}));
    EXPECT_EQ(prefixes, (std::vector<std::string>{"eBay category suggestions request failed"}));
}

TEST_F(EbayTaxonomyCategorySuggestionTest, TheTreeIdIsOneEscapedPathSegment)
{
    ebay.enqueue("GET", "/commerce/taxonomy/v1/category_tree/a%2Fb%3Fc/get_category_suggestions",
                 ScriptedResponse::json("{}"));
    EXPECT_TRUE(fetch("lamp", "a/b?c").empty()) << "an answer without suggestions is an empty list";
    EXPECT_EQ(ebay.requests().front().path, "/commerce/taxonomy/v1/category_tree/a%2Fb%3Fc/get_category_suggestions");

    const std::string refused =
        "The eBay category tree ID is missing or is not a usable identifier; nothing was sent to eBay.";
    EXPECT_EQ(failure("lamp", ".."), refused);
    EXPECT_EQ(failure("lamp", " . "), refused);
    EXPECT_EQ(failure("   ", "0"), "eBay Taxonomy suggestions require a query and category tree ID.");
    EXPECT_EQ(failure("lamp", " "), "eBay Taxonomy suggestions require a query and category tree ID.");
    EXPECT_TRUE(tokenRequests.size() == 1U) << "refused before any token is fetched";
    EXPECT_EQ(requestCount(), 1U);
}

TEST_F(EbayTaxonomyCategorySuggestionTest, FailuresOfTheCallPassThrough)
{
    answer(ScriptedResponse::json(R"({"categorySuggestions": [{"category": {"categoryName": "No id"}}]})"));
    const std::string undecodable = failure("lamp", "0");
    EXPECT_TRUE(undecodable.starts_with("eBay category suggestions response decode failed: ")) << undecodable;
    EXPECT_NE(undecodable.find("key=categoryId"), std::string::npos) << "the runner names the missing key";

    answer(ScriptedResponse::json(R"({"errors": [{"message": "Invalid tree"}]})", 400));
    try {
        fetch("lamp");
        FAIL() << "no failure";
    } catch (const OpenAIItemIdentifierError& error) {
        EXPECT_EQ(error.statusCode(), 400);
        EXPECT_TRUE(error.message().starts_with("eBay category suggestions request failed")) << error.message();
    }
}

} // namespace
} // namespace quendral
