#include "QuendralWorkflowCore/CategorySelection/EbayInventoryMappingCoordinator.h"

#include <gtest/gtest.h>

#include <deque>

#include <mutex>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Json.h"
#include "support/FakeEbayService.h"

namespace quendral {
namespace {

namespace M = EbayInventoryMappingCoordinator;

const std::string mappingScope = "https://api.ebay.com/oauth/api_scope/sell.inventory.mapping";

std::string startAnswer(std::string_view taskID = "task-1")
{
    return Json{{"data", {{"startListingPreviewsCreation", {{"listingPreviewsCreationTask", {{"id", taskID}}}}}}}}
        .dump();
}

// Task answers as eBay's schema gives them: the requested id always, the
// result null until the task is done, then one of COMPLETED,
// COMPLETED_WITH_ERROR or FAILED with its (never null) list of previews.
Json taskPayload(Json result)
{
    return Json{{"data",
                 {{"listingPreviewsCreationTaskById",
                   {{"requestedId", "task-1"},
                    {"listingPreviewsCreationTask", {{"id", "task-1"}, {"result", std::move(result)}}}}}}}};
}

std::string runningTaskAnswer() { return taskPayload(nullptr).dump(); }

std::string taskAnswer(std::string_view status, Json previews = Json::array())
{
    return taskPayload({{"completionStatus", status}, {"listingPreviews", std::move(previews)}}).dump();
}

Json preview(std::string categoryID, std::vector<std::string> ancestors, std::string name, std::string reference)
{
    Json ancestorList = Json::array();
    for (const auto& ancestor : ancestors) ancestorList.push_back({{"name", ancestor}});
    return {{"category", {{"categoryId", categoryID}, {"name", name}, {"ancestors", ancestorList}}},
            {"mappingReferenceId", reference}};
}

/// The real request runner, without waits between attempts, against the fake eBay.
EbayPerformRequest mappingRunner()
{
    auto runner = EbayRequestRuntimeCoordinator::Dependencies::live(date::now);
    runner.sleep = [](std::chrono::duration<double>) {};
    return EbayRequestRuntimeCoordinator::makePerformRequest(runner);
}

class EbayInventoryMappingTest : public ::testing::Test {
protected:
    EbayInventoryMappingTest()
    {
        // Answers the scripted bodies in order and fires the cancellation after the chosen request.
        ebay.addRoute("POST", "/graphql", [this](const RecordedRequest&) {
            std::lock_guard lock(mutex);
            ++answered;
            if (cancelAfterRequests && answered == *cancelAfterRequests) cancellation.cancel();
            if (answers.empty()) return FakeEbayService::restErrors(500, {{2003, "no scripted answer"}});
            std::string body = std::move(answers.front());
            answers.pop_front();
            return ScriptedResponse::json(std::move(body));
        });
    }
    M::Dependencies dependencies()
    {
        return {.resolveUserAccessToken =
                    [this](const M::UserTokenRequest& request) {
                        tokenScopes.push_back(request.scopes);
                        return std::string("user-token");
                    },
                .performRequest =
                    [this, runner = mappingRunner()](const HttpRequest& request, const std::string& prefix,
                                                     const EbayRequestLogger& logger) {
                        prefixes.push_back(prefix);
                        return runner(request, prefix, logger);
                    },
                .sleep = [this](std::chrono::duration<double> wait) { waits.push_back(wait.count()); }};
    }
    M::FetchRequest fetchRequest() const
    {
        return {.item = item, .scopes = scopes, .cancellation = cancellation, .graphQLBaseURL = ebay.origin()};
    }
    std::optional<EbayInventoryMappingRecommendation> fetch()
    {
        return M::fetchRecommendation(fetchRequest(), dependencies());
    }
    std::string failure()
    {
        try {
            fetch();
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.statusCode(), -1);
            return error.message();
        }
        return "(no failure)";
    }
    std::vector<RecordedRequest> sent() const
    {
        auto all = ebay.requests("/graphql");
        all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(sentBefore, all.size())));
        return all;
    }
    void forgetSent() { sentBefore = ebay.requests("/graphql").size(); }
    Json sentBody(std::size_t index) const { return parseJson(sent().at(index).body); }

    FakeEbayService ebay;
    M::Request item{.marketplaceID = " ebay_us ", .title = "Vintage Lamp"};
    std::string scopes;
    CancellationToken cancellation;
    std::mutex mutex;
    std::size_t answered = 0;
    std::size_t sentBefore = 0;
    std::optional<std::size_t> cancelAfterRequests;
    std::deque<std::string> answers;
    std::vector<std::string> prefixes;
    std::vector<std::string> tokenScopes;
    std::vector<double> waits;
};

TEST_F(EbayInventoryMappingTest, OnlyUsItemsWithThePermissionAreMapped)
{
    EXPECT_EQ(M::requiredScope(), mappingScope);
    EXPECT_TRUE(M::shouldAttemptRequest("  "));
    EXPECT_TRUE(M::shouldAttemptRequest("https://api.ebay.com/oauth/api_scope " +
                                        std::string("HTTPS://API.EBAY.COM/oauth/api_scope/SELL.INVENTORY.MAPPING")));
    EXPECT_FALSE(M::shouldAttemptRequest("https://api.ebay.com/oauth/api_scope"));
    EXPECT_FALSE(M::hasRequiredScope(mappingScope + "x"));

    item.marketplaceID = "EBAY_GB";
    EXPECT_EQ(fetch(), std::nullopt);
    item.marketplaceID = "EBAY_US";
    scopes = "https://api.ebay.com/oauth/api_scope";
    EXPECT_EQ(fetch(), std::nullopt);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(tokenScopes.empty());
}

TEST_F(EbayInventoryMappingTest, TheProductObjectKeepsItsLimits)
{
    item.title = "  " + std::string(300, 't') + "  ";
    for (int i = 0; i < 30; ++i) item.imageURLs.push_back("https://i.test/" + std::to_string(i) + ".jpg");
    item.imageURLs.insert(item.imageURLs.begin(), {" HTTPS://I.TEST/0.JPG ", "http://i.test/plain.jpg", "ftp://x"});
    item.aspectValuesByName = {{"size", "M"}, {"Brand", "X"}, {"Empty", "  "}, {std::string(120, 'n'), "v"}};
    item.categoryName = " T-Shirts ";
    const Json product = M::externalProductInput(item);
    EXPECT_EQ(product.at("categoryName"), "T-Shirts");
    EXPECT_EQ(product.at("title"), std::string(250, 't'));
    ASSERT_EQ(product.at("images").size(), 24U);
    EXPECT_EQ(product.at("images").front(), "HTTPS://I.TEST/0.JPG");
    EXPECT_EQ(product.at("images").back(), "https://i.test/23.jpg");
    EXPECT_FALSE(product.contains("externalProductIdentifierInput"));
    EXPECT_EQ(product.at("aspects"), Json::parse(R"([{"name":"Brand","values":["X"]},)"
                                                 R"({"name":")" +
                                                 std::string(100, 'n') +
                                                 R"(","values":["v"]},)"
                                                 R"({"name":"size","values":["M"]}])"));

    // A product code goes alone: eBay takes no other data beside a GTIN.
    M::Request coded = item;
    coded.identifierType = "EAN-13";
    coded.identifierValue = " 0012345678905 ";
    EXPECT_EQ(M::externalProductInput(coded),
              (Json{{"externalProductIdentifierInput", {{"productId", "0012345678905"}, {"productType", "EAN"}}}}));

    const std::pair<const char*, const char*> types[] = {{"upc-a", "UPC"}, {"ISBN13", "ISBN"}, {"EAN", "EAN"}};
    for (const auto& [given, sentType] : types) {
        const Json typed = M::externalProductInput({.identifierType = given, .identifierValue = "1"});
        EXPECT_EQ(typed.at("externalProductIdentifierInput").at("productType"), sentType);
        EXPECT_FALSE(typed.contains("title"));
    }
    EXPECT_THROW(M::externalProductInput({.identifierType = "GTIN", .identifierValue = "1"}),
                 OpenAIItemIdentifierError);

    // eBay previews aspects only with a category name: without one they stay out.
    const Json nameless = M::externalProductInput({.title = "Shirt", .aspectValuesByName = {{"Brand", "X"}}});
    EXPECT_EQ(nameless, (Json{{"title", "Shirt"}}));
    const Json namedOnly = M::externalProductInput({.title = "Shirt", .categoryName = "T-Shirts"});
    EXPECT_EQ(namedOnly, (Json{{"title", "Shirt"}, {"categoryName", "T-Shirts"}}));

    item = {.marketplaceID = "EBAY_US", .aspectValuesByName = {{"Brand", "X"}}};
    EXPECT_EQ(failure(), "eBay Inventory Mapping requires a title, image, or GTIN.");
    EXPECT_TRUE(sent().empty());
}

TEST_F(EbayInventoryMappingTest, TheProductCodeGoesUnderTheOneKindItsTypeNames)
{
    // A type names a kind alone or with its variant; one that holds another
    // kind beside it, or names none, sends the preview without the code.
    struct Case {
        const char* type;
        const char* sentType; // empty: no product code in the request
    };
    const Case cases[] = {
        {"UPC", "UPC"},    {"upc-a", "UPC"},      {"UPC-E", "UPC"},   {"EAN", "EAN"},
        {"EAN-13", "EAN"}, {"ean 8", "EAN"},      {"ISBN13", "ISBN"}, {"ISBN-10", "ISBN"},
        {"UPC/EAN", ""},   {"ISBN (EAN-13)", ""}, {"not UPC", ""},    {"EAN or UPC", ""},
        {"UPCOMING", ""},  {"GTIN", ""},          {"JAN", ""},        {"", ""},
    };
    scopes = mappingScope;
    for (const Case& c : cases) {
        forgetSent();
        answers = {startAnswer(), taskAnswer("COMPLETED", Json::array({preview("9", {}, "Other", "r")}))};
        item.identifierType = c.type;
        item.identifierValue = "0012345678905";
        fetch();
        ASSERT_FALSE(sent().empty()) << c.type;
        const std::string body = sent().at(0).body;
        if (std::string_view(c.sentType).empty()) {
            EXPECT_EQ(body.find("externalProductIdentifierInput"), std::string::npos) << c.type << ": " << body;
        } else {
            EXPECT_NE(body.find(std::string(R"("productType":")") + c.sentType + R"(")"), std::string::npos)
                << c.type << ": " << body;
        }
    }
}

TEST_F(EbayInventoryMappingTest, APolledTaskGivesTheFirstPreviewsCategory)
{
    scopes = "x " + mappingScope;
    answers = {
        startAnswer(), runningTaskAnswer(), R"({"errors": [{"message": " Task not found "}]})",
        taskAnswer("COMPLETED", Json::array({preview(" 12345 ", {"Tops", " ", "Clothing"}, "T-Shirts", " ref-1 "),
                                             preview("9", {}, "Other", "ref-2")}))};
    EXPECT_EQ(fetch(), (EbayInventoryMappingRecommendation{"12345", "Clothing\\Tops\\T-Shirts", "ref-1", "", {}}));
    EXPECT_EQ(waits, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(prefixes, (std::vector<std::string>{"eBay Inventory Mapping start request failed",
                                                  "eBay Inventory Mapping task request failed",
                                                  "eBay Inventory Mapping task request failed",
                                                  "eBay Inventory Mapping task request failed"}));
    EXPECT_EQ(tokenScopes, (std::vector<std::string>{scopes}));
    EXPECT_EQ(sentBody(1).at("variables"), (Json{{"input", {{"id", "task-1"}}}}));
    EXPECT_EQ(sent().at(0).header("X-EBAY-C-MARKETPLACE-ID"), "EBAY_US");
}

TEST_F(EbayInventoryMappingTest, AResultInTheStartAnswerNeedsNoPolling)
{
    answers = {Json{{"data",
                     {{"startListingPreviewsCreation",
                       {{"listingPreviewsCreationTask",
                         {{"id", "t"},
                          {"result",
                           {{"completionStatus", "COMPLETED_WITH_ERROR"},
                            {"listingPreviews",
                             Json::array({{{"category", {{"id", "77"}}}, {"mappingReferenceId", " r "}}})}}}}}}}}}}
                   .dump()};
    EXPECT_EQ(fetch(), (EbayInventoryMappingRecommendation{"77", "", "r", "", {}}));
    EXPECT_TRUE(waits.empty());
}

TEST_F(EbayInventoryMappingTest, UnusableTasksEndWithoutARecommendation)
{
    answers = {startAnswer(), taskAnswer("FAILED")};
    EXPECT_EQ(fetch(), std::nullopt);

    // A completed task whose preview has no category is polled again, up to ten queries over 17 seconds.
    forgetSent();
    waits.clear();
    answers = {startAnswer()};
    for (int i = 0; i < 10; ++i)
        answers.push_back(
            taskAnswer("COMPLETED", Json::array({Json{{"category", nullptr}, {"mappingReferenceId", "x"}}})));
    EXPECT_EQ(fetch(), std::nullopt);
    EXPECT_EQ(sent().size(), 11U);
    EXPECT_EQ(waits, (std::vector<double>{1, 1, 1, 2, 2, 2, 2, 2, 2, 2}));
}

TEST_F(EbayInventoryMappingTest, ErrorsEbayReportsFail)
{
    answers = {
        R"({"data": {"startListingPreviewsCreation": {"errors": [{"errorDescription": "A"}, {"errorDescription": "B "}]}}})"};
    EXPECT_EQ(failure(), "A B ");
    answers = {R"({"errors": [{"message": " Bad scope "}, {"message": ""}]})"};
    EXPECT_EQ(failure(), "Bad scope");
    answers = {R"({"data": {"startListingPreviewsCreation": {"listingPreviewsCreationTask": {"id": ""}}}})"};
    EXPECT_EQ(failure(), "eBay Inventory Mapping did not return a task ID.");
    answers = {startAnswer(), R"({"errors": [{"message": "Invalid request"}]})"};
    EXPECT_EQ(failure(), "Invalid request");
    answers = {
        startAnswer(),
        R"({"data": {"listingPreviewsCreationTaskById": {"listingPreviewsCreationTask": {"id": "t", "result": {}}}}})"};
    EXPECT_TRUE(failure().starts_with("eBay Inventory Mapping response decode failed: "));
}

TEST_F(EbayInventoryMappingTest, CancellingEndsTheCallWithACancellationError)
{
    answers = {startAnswer(), runningTaskAnswer(), runningTaskAnswer()};
    cancelAfterRequests = 2;
    EXPECT_THROW(fetch(), CancellationError);
    EXPECT_EQ(sent().size(), 2U);
}

TEST(EbayInventoryMappingWireTest, AnswersDecodeMemberByMember)
{
    // Decoded through the client, answers off eBay's schema included: a
    // result without previews is polled again, a preview without a reference
    // id gives an empty one.
    FakeEbayService ebay;
    for (
        std::string body : std::vector<std::string>{
            startAnswer(),
            R"({"data": {"listingPreviewsCreationTaskById": {"listingPreviewsCreationTask": {"id": "t", "result": {"completionStatus": "COMPLETED"}}}}})",
            R"({"data": {"listingPreviewsCreationTaskById": {"listingPreviewsCreationTask": {"id": "t", "result": {"completionStatus": "COMPLETED", "listingPreviews": null}}}}})",
            R"({"data": {"listingPreviewsCreationTaskById": {"listingPreviewsCreationTask": {"id": "t", "result": {"completionStatus": "COMPLETED", "listingPreviews": [{"category": {"categoryId": "5", "name": "Lamps", "ancestors": null}, "unknown": 1}]}}}}})"}) {
        ebay.enqueue("POST", "/graphql", ScriptedResponse::json(std::move(body)));
    }
    const M::Dependencies dependencies{
        .resolveUserAccessToken = [](const M::UserTokenRequest&) { return std::string("t"); },
        .performRequest = mappingRunner(),
        .sleep = [](std::chrono::duration<double>) {}};
    EXPECT_EQ(
        M::fetchRecommendation({.item = {.marketplaceID = "EBAY_US", .title = "Lamp"}, .graphQLBaseURL = ebay.origin()},
                               dependencies),
        (EbayInventoryMappingRecommendation{"5", "Lamps", "", "", {}}));
}

TEST(EbayInventoryMappingWireTest, BothDocumentsAndTheirHeadersReachTheServiceExactly)
{
    FakeEbayService ebay;
    ebay.enqueue("POST", "/graphql", ScriptedResponse::json(startAnswer("task-9")));
    ebay.enqueue("POST", "/graphql",
                 ScriptedResponse::json(
                     taskAnswer("COMPLETED", Json::array({preview("15687", {"Clothing"}, "T-Shirts", "ref")}))));
    std::vector<std::string> lines;
    const M::Dependencies dependencies{
        .resolveUserAccessToken = [](const M::UserTokenRequest&) { return std::string("user-token"); },
        .performRequest = mappingRunner(),
        .sleep = [](std::chrono::duration<double>) {}};
    const auto recommendation = M::fetchRecommendation(
        {.item = {.marketplaceID = "ebay_us", .title = "Shirt", .imageURLs = {"https://i.test/a.jpg"}},
         .requestLogger = [&lines](const std::string& line) { lines.push_back(line); },
         .graphQLBaseURL = ebay.origin()},
        dependencies);
    EXPECT_EQ(recommendation, (EbayInventoryMappingRecommendation{"15687", "Clothing\\T-Shirts", "ref", "", {}}));

    const auto requests = ebay.requests("/graphql");
    ASSERT_EQ(requests.size(), 2U);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "REQUEST 1/1: POST /graphql") << "the runner writes the log lines";
    const std::string start = "mutation StartListingPreviewsCreation($input: StartListingPreviewsCreationInput!) {\n"
                              "  startListingPreviewsCreation(input: $input) {\n"
                              "    errors { errorDescription }\n"
                              "    listingPreviewsCreationTask {\n"
                              "      id\n"
                              "    }\n"
                              "  }\n"
                              "}";
    const std::string task = "query ListingPreviewsCreationTaskById($input: ListingPreviewsCreationTaskByIdInput!) {\n"
                             "  listingPreviewsCreationTaskById(input: $input) {\n"
                             "    requestedId\n"
                             "    listingPreviewsCreationTask {\n"
                             "      id\n"
                             "      result {\n"
                             "  completionStatus\n"
                             "  listingPreviews {\n"
                             "    category {\n"
                             "      categoryId\n"
                             "      name\n"
                             "      ancestors {\n"
                             "        name\n"
                             "      }\n"
                             "    }\n"
                             "    mappingReferenceId\n"
                             "  }\n"
                             "}\n"
                             "    }\n"
                             "  }\n"
                             "}";
    EXPECT_EQ(start.size(), 218U);
    EXPECT_EQ(task.size(), 379U);
    const std::pair<std::string, Json> expected[] = {
        {start,
         Json{{"input",
               {{"externalProducts", Json::array({Json{{"title", "Shirt"}, {"images", {"https://i.test/a.jpg"}}}})}}}}},
        {task, Json{{"input", {{"id", "task-9"}}}}},
    };
    for (std::size_t index = 0; index < 2; ++index) {
        const RecordedRequest& request = requests[index];
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/graphql");
        EXPECT_EQ(request.header("Authorization"), "Bearer user-token");
        EXPECT_EQ(request.header("Accept"), "application/json");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.header("X-EBAY-C-MARKETPLACE-ID"), "EBAY_US");
        const Json body = parseJson(request.body);
        EXPECT_EQ(body.size(), 2U);
        EXPECT_EQ(body.at("query").get<std::string>(), expected[index].first);
        EXPECT_EQ(body.at("variables"), expected[index].second);
    }
}

} // namespace
} // namespace quendral
