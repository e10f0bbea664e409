/*
 * Covers the way store categories get from eBay to the account snapshot: fetching with fallback
 * addresses, flattening the returned tree and turning an error into a status text. Requests go to
 * a script that holds answers by path and records what was sent, so the number of tries can be
 * checked. The fetch reports trouble as an OpenAIItemIdentifierError, whose status decides both
 * whether another address is tried and which text is shown.
 */
#include <gtest/gtest.h>

#include "AccountSyncTestSupport.h"
#include "QuendralFoundation/Json.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

using namespace account_sync_test;
namespace Snapshot = EbayAccountSnapshotCoordinator;

Snapshot::StepRequest step() { return {EbayEnvironment::production, "user-token", {}}; }

TEST(EbayStoreCategoriesTest, OnlyA400Or404MovesOnToTheNextAddress)
{
    {
        auto script = std::make_shared<ScriptedRequests>();
        // The addresses are tried in a fixed order: the plain path, the same path with a slash at
        // the end, then the older-style account path. The first two fail here, so three requests
        // are sent and the third answer is used. Its category is a bare string, which must decode
        // as a node too.
        script->fail(storeCategoriesPath, 404, "no store");
        script->fail(storeCategoriesPath + "/", 400, "bad");
        script->answer("/sell/account/v1/store_category", R"({"storeCategories":["Lamps"]})");
        const auto response = Snapshot::fetchStoreCategories(step(), scriptedDependencies(script));
        EXPECT_EQ(response.storeCategories.size(), 1u);
        EXPECT_EQ(script->sent.size(), 3u);
        EXPECT_EQ(script->errorPrefixes.at(0), "eBay store category request failed");
    }
    // These statuses end the search at the first address. A 409 later reads as "no store" in the
    // status text, but it still does not move the fetch on.
    for (const int status : {401, 409, 500}) {
        auto script = std::make_shared<ScriptedRequests>();
        script->fail(storeCategoriesPath, status, "x");
        EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] {
                      Snapshot::fetchStoreCategories(step(), scriptedDependencies(script));
                  }).statusCode(),
                  status);
        EXPECT_EQ(script->sent.size(), 1u);
    }
    { // An undecodable body is not retried elsewhere.
        auto script = std::make_shared<ScriptedRequests>();
        // The request succeeds, but the body is an array where an object is expected. The
        // resulting status -1 marks a decode failure and is not one of the statuses that lead to
        // the next address.
        script->answer(storeCategoriesPath, "[]");
        EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] {
                      Snapshot::fetchStoreCategories(step(), scriptedDependencies(script));
                  }).statusCode(),
                  -1);
        EXPECT_EQ(script->sent.size(), 1u);
    }
    { // A tree deeper than 64 levels is a decode failure, never a stack overflow.
        auto script = std::make_shared<ScriptedRequests>();
        std::string tree;
        // Each pass opens one category and its child list, and the second loop closes them in
        // pairs, giving valid JSON 100 levels deep. It is refused for its depth, not for its
        // syntax.
        for (int i = 0; i < 100; ++i) tree += R"({"categoryId":"c","childrenCategories":[)";
        for (int i = 0; i < 100; ++i) tree += "]}";
        script->answer(storeCategoriesPath, R"({"storeCategories":[)" + tree + "]}");
        const auto error = test::thrownBy<OpenAIItemIdentifierError>(
            [&] { Snapshot::fetchStoreCategories(step(), scriptedDependencies(script)); });
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(script->sent.size(), 1u);
    }
    { // Three 404s: the last one.
        // Nothing is scripted, and an address without an answer counts as a 404 here. When the
        // last address fails as well, its error reaches the caller, and the status text turns it
        // into "no store".
        auto script = std::make_shared<ScriptedRequests>();
        const auto error = test::thrownBy<OpenAIItemIdentifierError>(
            [&] { Snapshot::fetchStoreCategories(step(), scriptedDependencies(script)); });
        EXPECT_EQ(error.statusCode(), 404);
        EXPECT_EQ(Snapshot::storeCategoryStatusMessage(error), "No active eBay seller store found for this account.");
    }
}

TEST(EbayStoreCategoriesTest, TheTreeIsFlattenedDepthFirstWithFallbacksAndMerges)
{
    const auto response = parseJson(R"({"storeCategories":[
        {"categoryId":"A","categoryName":"Alpha","level":1,
         "childrenCategories":[{"categoryId":"B","categoryName":"Beta"},{"categoryId":"C","categoryName":"Gamma"}]},
        {"categoryId":"D","categoryName":"Delta","children":null},
        {"categoryId":"x1","categoryName":"Late","order":9}]})")
                              .get<EbayStoreCategoriesResponse>();
    auto withEarlyX = response;
    // X1 goes in at the front, while x1 is already the last top-level entry. The two ids differ
    // only in case and therefore count as one category.
    withEarlyX.storeCategories.insert(withEarlyX.storeCategories.begin(),
                                      parseJson(R"({"categoryId":"X1","categoryName":"Early","level":3})")
                                          .get<EbayStoreCategoriesResponse::EbayStoreCategoryNode>());
    const auto summaries = Snapshot::storeCategorySummaries(withEarlyX);
    // Seven nodes are visited and one pair merges, leaving six.
    ASSERT_EQ(summaries.size(), 6u);
    // The merged entry keeps the place of the early node but takes id, name and order from the
    // later one. The later node has no level, so the 3 of the early one stays.
    EXPECT_EQ(summaries[0], (EbayStoreCategorySummary{"x1", "Late", 3, 9, std::nullopt}));
    // Without an order of its own a node gets its position among its siblings, from 1: A stands
    // second, after X1. B and C start again at 1 under A. A missing level stays empty and is not
    // worked out from the depth.
    EXPECT_EQ(summaries[1], (EbayStoreCategorySummary{"A", "Alpha", 1, 2, std::nullopt}));
    EXPECT_EQ(summaries[2], (EbayStoreCategorySummary{"B", "Beta", std::nullopt, 1, "A"}));
    EXPECT_EQ(summaries[3], (EbayStoreCategorySummary{"C", "Gamma", std::nullopt, 2, "A"}));
    EXPECT_EQ(summaries[4], (EbayStoreCategorySummary{"D", "Delta", std::nullopt, 3, std::nullopt}));
    // The null children key gives one child with the fallback id and name, counted over the whole tree.
    EXPECT_EQ(summaries[5], (EbayStoreCategorySummary{"store-category-6", "Store Category 6", std::nullopt, 1, "D"}));
}

TEST(EbayStoreCategoriesTest, StatusTexts)
{
    struct Case {
        int status;
        const char* message;
        const char* text;
    };
    // The row order follows the kinds of text: no store, missing permission, then the general
    // form. A telling phrase in the message outranks the plain 400 text and is found in any case.
    // Messages are trimmed, and a blank one drops the colon and what follows.
    const std::vector<Case> cases = {
        {409, "anything", "No active eBay seller store found for this account."},
        {400, "The user IS NOT A STORE OWNER", "No active eBay seller store found for this account."},
        {403, "", "Unable to load store categories. Re-authorize eBay with sell.stores scope and refresh."},
        {400, "Insufficient Scope",
         "Unable to load store categories. Re-authorize eBay with sell.stores scope and refresh."},
        {400, "  ", "Unable to load store categories (HTTP 400)."},
        // eBay's trouble is told as what happened, not as its status.
        {500, "  ", "Unable to load store categories: eBay is having trouble right now. Try again in a few minutes."},
        {400, " Bad Request ", "Unable to load store categories (HTTP 400): Bad Request"},
        {-1, "eBay store categories response decode failed: x",
         "Unable to load store categories (HTTP -1): eBay store categories response decode failed: x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Snapshot::storeCategoryStatusMessage(OpenAIItemIdentifierError::requestFailed(c.status, c.message)),
                  c.text)
            << c.status << " " << c.message;
    }
    // This error carries no HTTP status, so its own description is appended instead.
    EXPECT_EQ(Snapshot::storeCategoryStatusMessage(OpenAIItemIdentifierError::emptyResponse()),
              "Unable to load store categories. " + OpenAIItemIdentifierError::emptyResponse().description());
}

} // namespace
} // namespace quendral
