#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayTaxonomyTransportModels.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace H = EbayCategoryHierarchyCoordinator;

Json hierarchyCategory(std::string id, std::string name)
{
    return Json{{"categoryId", std::move(id)}, {"categoryName", std::move(name)}};
}

// A small tree shaped like eBay's, with the cases the flattening must get right.
std::string sampleTree(std::string treeID = "0", std::string version = "130")
{
    const Json toys = {
        {"category", hierarchyCategory("220", " Toys ")},
        {"childCategoryTreeNodes",
         Json::array({
             {{"category", hierarchyCategory("238", "Dolls")}, {"leafCategoryTreeNode", true}},
             // A leaf that also has children yields itself only.
             {{"category", hierarchyCategory("19", "Games")},
              {"leafCategoryTreeNode", true},
              {"childCategoryTreeNodes", Json::array({{{"category", hierarchyCategory("99", "Hidden")}}})}},
             // No leaf flag and no children: a leaf. Flag false and no children: nothing.
             {{"category", hierarchyCategory(" 7 ", "puzzles")}},
             {{"category", hierarchyCategory("8", "Empty branch")}, {"leafCategoryTreeNode", false}},
             // A node without a category adds no segment.
             {{"childCategoryTreeNodes", Json::array({{{"category", hierarchyCategory("31", "Blocks")}}})}},
             // A blank name adds no segment either.
             {{"category", hierarchyCategory("40", "  ")},
              {"childCategoryTreeNodes", Json::array({{{"category", hierarchyCategory("41", "Kites")}}})}},
         })}};
    const Json art = {{"category", hierarchyCategory("550", "Art")},
                      {"childCategoryTreeNodes", Json::array({{{"category", hierarchyCategory("551", "Dolls")}},
                                                              {{"category", hierarchyCategory("552", "Prints")},
                                                               {"leafCategoryTreeNode", true}}})}};
    // The same path again in a later branch: the first one met stays.
    const Json toysAgain = {
        {"category", hierarchyCategory("999", "Toys")},
        {"childCategoryTreeNodes", Json::array({{{"category", hierarchyCategory("998", "Dolls")}}})}};
    const Json blankTop = {{"category", hierarchyCategory("77", " ")}, {"leafCategoryTreeNode", true}};
    return compact(Json{{"categoryTreeId", treeID},
                        {"categoryTreeVersion", version},
                        {"rootCategoryNode",
                         {{"category", hierarchyCategory("0", "Root")},
                          {"leafCategoryTreeNode", false},
                          {"childCategoryTreeNodes", Json::array({toys, art, toysAgain, blankTop})}}}});
}

struct HierarchyHarness {
    FakeEbayService ebay;
    FakeEbayTaxonomy taxonomy{ebay};
    std::vector<std::string> tokenCalls;

    H::Dependencies dependencies()
    {
        auto runner = EbayRequestRuntimeCoordinator::Dependencies::live(date::now);
        runner.sleep = [](std::chrono::duration<double>) {};
        return {.resolveUserAccessToken =
                    [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials& credentials) {
                        tokenCalls.push_back(credentials.refreshToken);
                        return std::string("user-token");
                    },
                .performRequest = EbayRequestRuntimeCoordinator::makePerformRequest(runner),
                .addresses = EbayServiceAddresses::allAt(ebay.origin())};
    }
    H::Request request(std::string marketplace = " EBAY_US ")
    {
        EbayOAuthEnvironmentCredentials credentials;
        credentials.refreshToken = "refresh";
        return {.marketplaceID = std::move(marketplace), .credentials = credentials};
    }
};

OpenAIItemIdentifierError hierarchyFailure(const std::function<void()>& call)
{
    return test::thrownBy<OpenAIItemIdentifierError>(call);
}

TEST(EbayCategoryHierarchyCoordinatorTest, TheGzippedTreeFlattensIntoSortedUniqueLeaves)
{
    HierarchyHarness h;
    h.taxonomy.setDefaultTree("EBAY_US", "0", "129");
    h.taxonomy.setTree("0", sampleTree());

    const auto snapshot = H::fetchHierarchy(h.request(), h.dependencies());
    EXPECT_EQ(snapshot.marketplaceID, "EBAY_US");
    EXPECT_EQ(snapshot.categoryTreeID, "0");
    EXPECT_EQ(snapshot.categoryTreeVersion, "130") << "the tree answer's version, not the default-id answer's";
    EXPECT_EQ(snapshot.leafCategories, (std::vector<EbayCategoryOption>{{"551", "Art \\ Dolls"},
                                                                        {"552", "Art \\ Prints"},
                                                                        {"31", "Toys \\ Blocks"},
                                                                        {"238", "Toys \\ Dolls"},
                                                                        {"19", "Toys \\ Games"},
                                                                        {"41", "Toys \\ Kites"},
                                                                        {"7", "Toys \\ puzzles"}}));

    const auto defaults = h.ebay.requests(FakeEbayTaxonomy::defaultTreePath());
    ASSERT_EQ(defaults.size(), 1U);
    EXPECT_EQ(defaults[0].queryValue("marketplace_id"), "EBAY_US");
    EXPECT_EQ(defaults[0].header("Authorization"), "Bearer user-token");
    // The HTTP client offers its own encodings everywhere; only the tree request asks for gzip itself.
    EXPECT_NE(defaults[0].header("Accept-Encoding"), "gzip");
    const auto trees = h.ebay.requests(FakeEbayTaxonomy::treePath("0"));
    ASSERT_EQ(trees.size(), 1U);
    EXPECT_EQ(trees[0].header("Accept-Encoding"), "gzip");
    EXPECT_EQ(h.tokenCalls, std::vector<std::string>{"refresh"}) << "one token for both requests";
}

TEST(EbayCategoryHierarchyCoordinatorTest, TheDefaultTreeIdIsTrimmed)
{
    HierarchyHarness h;
    h.taxonomy.setDefaultTree("EBAY_US", " 0 ", "1");
    EXPECT_EQ(H::fetchDefaultCategoryTreeID(h.request(), h.dependencies()), "0");
    h.taxonomy.setDefaultTree("EBAY_US", "   ", "1");
    EXPECT_EQ(H::fetchDefaultCategoryTreeID(h.request(), h.dependencies()), "");
}

TEST(EbayCategoryHierarchyCoordinatorTest, FailuresStopBeforeAnythingIsSentOrPassThrough)
{
    HierarchyHarness h;
    auto error = hierarchyFailure([&] { H::fetchHierarchy(h.request("   "), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), -1);
    EXPECT_EQ(error.message(), "eBay marketplace ID is missing.");
    EXPECT_TRUE(h.tokenCalls.empty());
    EXPECT_TRUE(h.ebay.requests().empty());

    // eBay's 400 for an unknown marketplace, worded by the runner.
    error = hierarchyFailure([&] { H::fetchHierarchy(h.request("EBAY_XX"), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), 400);
    EXPECT_TRUE(error.message().starts_with("eBay default category tree request failed: ")) << error.message();

    // A tree id that would move the path is refused before the tree is asked for.
    h.taxonomy.setDefaultTree("EBAY_US", "..", "1");
    error = hierarchyFailure([&] { H::fetchHierarchy(h.request(), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), -1);
    EXPECT_EQ(h.ebay.requests().size(), 2U);

    // An id with a space is escaped as one segment rather than ending the program.
    h.taxonomy.setDefaultTree("EBAY_US", "a b", "1");
    h.taxonomy.setTree("a%20b", sampleTree("a b"));
    EXPECT_EQ(H::fetchHierarchy(h.request(), h.dependencies()).categoryTreeID, "a b");

    // A tree that does not decode is the runner's decode failure naming the call.
    h.taxonomy.setDefaultTree("EBAY_US", "5", "1");
    h.taxonomy.setTree("5", R"({"categoryTreeId":"5","rootCategoryNode":{}})");
    error = hierarchyFailure([&] { H::fetchHierarchy(h.request(), h.dependencies()); });
    EXPECT_TRUE(EbayRequestRuntimeCoordinator::isResponseDecodeFailure(error)) << error.message();
    EXPECT_TRUE(error.message().starts_with("eBay category tree response decode failed: ")) << error.message();

    // A tree without leaves is no failure.
    h.taxonomy.setTree(
        "5", R"({"categoryTreeId":"5","categoryTreeVersion":"2","rootCategoryNode":{"leafCategoryTreeNode":true}})");
    EXPECT_TRUE(H::fetchHierarchy(h.request(), h.dependencies()).leafCategories.empty());
}

TEST(EbayCategoryHierarchyCoordinatorTest, ATreeNestedTooDeepIsADecodeFailureNotACrash)
{
    HierarchyHarness h;
    h.taxonomy.setDefaultTree("EBAY_US", "0", "1");
    constexpr int levels = 100'000;
    std::string body = R"({"categoryTreeId":"0","categoryTreeVersion":"1","rootCategoryNode":)";
    for (int i = 0; i < levels; ++i) body += R"({"childCategoryTreeNodes":[)";
    body += R"({"category":{"categoryId":"1","categoryName":"Deep"}})";
    for (int i = 0; i < levels; ++i) body += "]}";
    body += "}";
    h.taxonomy.setTree("0", std::move(body));
    const auto error = hierarchyFailure([&] { H::fetchHierarchy(h.request(), h.dependencies()); });
    EXPECT_TRUE(EbayRequestRuntimeCoordinator::isResponseDecodeFailure(error)) << error.message().substr(0, 200);
    EXPECT_TRUE(error.message().starts_with(
        "eBay category tree response decode failed: data_corrupted key=childCategoryTreeNodes"))
        << error.message().substr(0, 200);
}

TEST(EbayCategoryHierarchyCoordinatorTest, DuplicatePathsKeepTheFirstUnlessOnlyALaterOneHasAnId)
{
    const auto unique = H::uniqueSortedByPath(
        {{"", "b \\ X"}, {"1", "A \\ Y"}, {"2", "b \\ X"}, {"3", "A \\ Y"}, {"", "B \\ Z"}});
    EXPECT_EQ(unique, (std::vector<EbayCategoryOption>{{"1", "A \\ Y"}, {"2", "b \\ X"}, {"", "B \\ Z"}}));
}

} // namespace
} // namespace quendral
