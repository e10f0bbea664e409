#include <gtest/gtest.h>

#include "AccountSyncTestSupport.h"
#include "QuendralFoundation/Json.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

using namespace account_sync_test;
namespace Snapshot = EbayAccountSnapshotCoordinator;

Snapshot::StepRequest step() { return {EbayEnvironment::production, "user-token", {}}; }

TEST(EbayInventoryLocationsTest, EveryRequestFailureMovesOnAndTheLastOneGivesTheStatus)
{
    {
        auto script = std::make_shared<ScriptedRequests>();
        script->fail(locationsPath, 401, "Unauthorized");
        script->answer(locationsPath, "not json");
        script->fail(locationsPath, 401, "Unauthorized");
        const auto result = Snapshot::resolvedInventoryLocationFetchResult(step(), scriptedDependencies(script));
        EXPECT_TRUE(result.didFail);
        EXPECT_TRUE(result.locations.empty());
        EXPECT_EQ(result.statusMessage,
                  "Unable to load inventory locations. Re-authorize eBay with sell.inventory scope and refresh.");
        EXPECT_EQ(script->sentURLs(),
                  (std::vector<std::string>{"https://api.ebay.test/sell/inventory/v1/location",
                                            "https://api.ebay.test/sell/inventory/v1/location?limit=200",
                                            "https://api.ebay.test/sell/inventory/v1/location?limit=200&offset=0"}));
    }
    { // Only enabled locations, any case; none enabled is a status, not a failure.
        auto script = std::make_shared<ScriptedRequests>();
        script->fail(locationsPath, 500, "");
        script->answer(locationsPath, R"({"locations":[{"merchantLocationKey":"A","merchantLocationStatus":"enabled"},
            {"merchantLocationKey":"B","merchantLocationStatus":"DISABLED"},{"merchantLocationKey":"C"}]})");
        const auto result = Snapshot::resolvedInventoryLocationFetchResult(step(), scriptedDependencies(script));
        EXPECT_FALSE(result.didFail);
        ASSERT_EQ(result.locations.size(), 1u);
        EXPECT_EQ(result.locations[0].merchantLocationKey, "A");
        EXPECT_EQ(result.statusMessage, "");

        script->answer(locationsPath, R"({"locations":[{"merchantLocationKey":"B","status":"DISABLED"}]})");
        EXPECT_EQ(Snapshot::resolvedInventoryLocationFetchResult(step(), scriptedDependencies(script)),
                  (Snapshot::InventoryLocationFetchResult{
                      {}, "No enabled inventory locations found for this account.", false}));
    }
}

TEST(EbayInventoryLocationsTest, SummariesTakeFieldsInPrecedenceAndMergeKeysIgnoringCase)
{
    const auto response = parseJson(R"({"locations":[
        {"merchantLocationKey":"WH1","address":{"city":" Own City "},"location":{"city":"Detail City",
         "address":{"city":"Nested City","addressLine1":"1 Nested St","postalCode":"11111"}},
         "locationTypes":[" WAREHOUSE ",""]},
        {"name":"No key","location":{"stateOrProvince":"NY","address":{"city":"Nested Only"}}},
        {"merchantLocationKey":"wh1","name":"Second","merchantLocationStatus":"ENABLED","locationTypes":["STORE"],
         "address":{"country":"US"}},
        {}]})")
                              .get<EbayInventoryLocationsResponse>();
    const auto summaries = Snapshot::inventoryLocationSummaries(response);
    ASSERT_EQ(summaries.size(), 3u);
    EXPECT_EQ(summaries[0],
              (EbayInventoryLocationSummary{
                  "WH1", "Second", "1 Nested St", "", "Own City", "", "11111", "US", {"WAREHOUSE"}, "ENABLED"}));
    EXPECT_EQ(summaries[1].merchantLocationKey, "location-2");
    EXPECT_EQ(summaries[1].city, "Nested Only");
    EXPECT_EQ(summaries[1].stateOrProvince, "NY");
    EXPECT_EQ(summaries[2].merchantLocationKey, "location-4");
}

TEST(EbayInventoryLocationsTest, StatusTexts)
{
    struct Case {
        int status;
        const char* message;
        const char* text;
    };
    const std::vector<Case> cases = {
        {404, "whatever", "No inventory locations found for this account."},
        {500, "Location MISSING", "No inventory locations found for this account."},
        {400, "Invalid input: key",
         "Unable to load inventory locations (Input error). Re-authorize eBay with sell.inventory scope and refresh."},
        {403, "", "Unable to load inventory locations. Re-authorize eBay with sell.inventory scope and refresh."},
        {400, " Bad request ", "Unable to load inventory locations (HTTP 400): Bad request"},
        {400, " ", "Unable to load inventory locations (HTTP 400)."},
        // eBay's trouble or its limit is told as what happened, not as its status.
        {500, " ", "Unable to load inventory locations: eBay is having trouble right now. Try again in a few minutes."},
        {429, "Too many requests",
         "Unable to load inventory locations: eBay is limiting requests right now. Wait a minute and try again."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            Snapshot::inventoryLocationStatusMessage(OpenAIItemIdentifierError::requestFailed(c.status, c.message)),
            c.text)
            << c.status << " " << c.message;
    }
    EXPECT_EQ(Snapshot::inventoryLocationStatusMessage(
                  OpenAIItemIdentifierError::transportFailed(HttpErrorKind::timedOut, "The request timed out."),
                  EbayEnvironment::sandbox),
              "Unable to load inventory locations: eBay Sandbox did not answer in time. Try again in a few minutes.");
}

TEST(EbayInventoryLocationsTest, ZipCodesNormalise)
{
    struct Case {
        const char* input;
        std::optional<std::string> zip;
    };
    const std::vector<Case> cases = {
        {" 12345 ", "12345"},   {"12345-6789", "12345-6789"}, {"123456789", "12345-6789"}, {"ab12345", "12345"},
        {"1234", std::nullopt}, {"1234567890", std::nullopt}, {"   ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Snapshot::normalizedUSZipCode(c.input), c.zip) << c.input;
}

struct CreateHarness {
    std::shared_ptr<ScriptedRequests> script = std::make_shared<ScriptedRequests>();
    std::vector<HttpRequest> posts;
    std::vector<HttpResponse> answers;

    std::string create(std::string zip, std::string name)
    {
        auto dependencies = scriptedDependencies(script);
        dependencies.sendRequest = [this](const HttpRequest& request) {
            posts.push_back(request);
            auto answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
        return Snapshot::createUSInventoryLocation({EbayEnvironment::production, {}, std::move(zip), std::move(name)},
                                                   dependencies);
    }
    static HttpResponse answer(int status, std::string body = {})
    {
        HttpResponse response;
        response.statusCode = status;
        response.body.assign(body.begin(), body.end());
        return response;
    }
};

TEST(EbayInventoryLocationsTest, InputChecksFailBeforeAnyRequest)
{
    struct Case {
        const char* zip;
        std::string name;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"1234", "\tShed", "Enter a valid US ZIP code (5 digits or ZIP+4)."},
        {"12345", "Shed\t", "Inventory location name cannot contain control characters."},
        {"12345", "Shed\xE2\x80\x8D", "Inventory location name cannot contain control characters."},
        {"12345", "   ", "Enter an inventory location name."},
        {"12345", std::string(1001, 'a'), "Inventory location name must be 1000 characters or fewer."},
    };
    for (const auto& c : cases) {
        CreateHarness h;
        const auto error = test::thrownBy<OpenAIItemIdentifierError>([&] { h.create(c.zip, c.name); });
        EXPECT_EQ(error.message(), c.message);
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_TRUE(h.script->sent.empty());
    }
}

TEST(EbayInventoryLocationsTest, AnExistingUSLocationWithTheZipIsReusedWithoutAPost)
{
    CreateHarness h;
    h.script->answer(locationsPath, R"({"locations":[{"merchantLocationKey":"home","address":{"postalCode":"12345",
        "country":"US"}},{"merchantLocationKey":"mine","merchantLocationStatus":"DISABLED",
        "address":{"postalCode":"12345-0000","country":" us "}}]})");
    EXPECT_EQ(h.create("123450000", "Shed"), "mine");
    EXPECT_TRUE(h.posts.empty());
}

TEST(EbayInventoryLocationsTest, TheCreateAnswers)
{
    struct Case {
        HttpResponse response;
        std::optional<std::string> failure;
    };
    const std::vector<Case> cases = {
        {CreateHarness::answer(204), std::nullopt},
        {CreateHarness::answer(409), std::nullopt},
        {CreateHarness::answer(400, R"({"errors":[{"message":"Location ALREADY EXISTS"}]})"), std::nullopt},
        {CreateHarness::answer(400, R"({"errors":[{"message":" Invalid ","longMessage":"postal code "}]})"),
         "eBay inventory location create request failed: Invalid postal code"},
        {CreateHarness::answer(400, "plain words"), "eBay inventory location create request failed: plain words"},
        {CreateHarness::answer(500), "eBay inventory location create request failed (HTTP 500)."},
    };
    for (const auto& c : cases) {
        CreateHarness h;
        h.script->fail(locationsPath, 403, "Forbidden"); // the lookup fails: the POST is still sent
        h.answers = {c.response};
        if (!c.failure) {
            EXPECT_EQ(h.create(" 12345-6789 ", "  My   Warehouse "), "ff-us-123456789");
        } else {
            const auto error = test::thrownBy<OpenAIItemIdentifierError>([&] { h.create("12345-6789", "Shed"); });
            EXPECT_EQ(error.message(), *c.failure);
            EXPECT_EQ(error.statusCode(), c.response.statusCode);
        }
        ASSERT_EQ(h.posts.size(), 1u);
        EXPECT_EQ(h.posts[0].method, "POST");
        EXPECT_EQ(h.posts[0].url, "https://api.ebay.test/sell/inventory/v1/location/ff-us-123456789");
        if (!c.failure) {
            EXPECT_EQ(parseJson(std::string(h.posts[0].body.begin(), h.posts[0].body.end())),
                      parseJson(R"({"name":"My Warehouse","location":{"address":{"postalCode":"12345-6789",
                                  "country":"US"}},"locationTypes":["WAREHOUSE"],"merchantLocationStatus":"ENABLED"})"));
        }
    }
}

} // namespace
} // namespace quendral
