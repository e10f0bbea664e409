// eBay's Inventory Mapping service as the fake eBay answers it: every refusal
// of the fake reached by a request, answered where eBay answers it (GraphQL's
// top-level errors, the mutation's errors, the task's invalid products), each
// limit just under and just over; then the real client against the fake,
// meeting each kind of refusal as the seller's run log is then told it.

#include "QuendralWorkflowCore/CategorySelection/EbayInventoryMappingCoordinator.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "support/FakeEbayInventoryMapping.h"
#include "support/FakeEbayService.h"

namespace quendral {
namespace {

namespace M = EbayInventoryMappingCoordinator;

std::string mappingLetters(std::size_t count) { return std::string(count, 'a'); }

Json mappingAspects(std::size_t count, std::size_t nameLength = 5, std::size_t valueLength = 5)
{
    Json aspects = Json::array();
    for (std::size_t index = 0; index < count; ++index) {
        std::string name = mappingLetters(nameLength);
        name.replace(0, std::min(name.size(), std::to_string(index).size()), std::to_string(index));
        aspects.push_back({{"name", name}, {"values", {mappingLetters(valueLength)}}});
    }
    return aspects;
}

Json mappingImages(std::size_t count)
{
    Json images = Json::array();
    for (std::size_t index = 0; index < count; ++index) images.push_back("https://i.test/" + std::to_string(index));
    return images;
}

/// What the fake answered, read as the kind of answer it is.
struct MappingAnswer {
    int status = 0;
    Json body;

    bool hasData() const { return body.is_object() && body.contains("data"); }
    /// The top-level errors' first message; empty without one.
    std::string topLevelMessage() const
    {
        if (!body.is_object() || !body.contains("errors") || !body.at("errors").is_array() || body.at("errors").empty())
            return {};
        return body.at("errors").at(0).value("message", "");
    }
    const Json& payload() const { return body.at("data").at("startListingPreviewsCreation"); }
    /// The mutation's first error description; empty without one.
    std::string mutationError() const
    {
        const Json& errors = payload().at("errors");
        return errors.is_array() && !errors.empty() ? errors.at(0).at("errorDescription").get<std::string>()
                                                    : std::string();
    }
    std::string taskID() const
    {
        const Json& task = payload().at("listingPreviewsCreationTask");
        return task.is_object() ? task.at("id").get<std::string>() : std::string();
    }
};

/// A task's whole result, as the test's query below selects it.
constexpr std::string_view mappingWholeResultQuery =
    "query Whole($input: ListingPreviewsCreationTaskByIdInput!) {\n"
    "  listingPreviewsCreationTaskById(input: $input) {\n"
    "    requestedId\n"
    "    listingPreviewsCreationTask { id result { completionStatus\n"
    "      listingPreviews { mappingReferenceId title sku description product { productId }\n"
    "        images aspects { name aspectValues values { value confidence } }\n"
    "        category { categoryId id name level leafCategory parent { name } children { name }\n"
    "          ancestors { name level parent { name } } }\n"
    "        clientProvidedProductDetails { title images aspects { name values } category sku\n"
    "          externalProductIdentifier { productId productType } } }\n"
    "      invalidProducts { description clientProvidedProductDetails { title externalProductIdentifier { productType } } }\n"
    "      unmappedProducts { title images aspects { name } }\n"
    "      unprocessedProducts { title } } }\n"
    "  }\n"
    "}";

class EbayInventoryMappingContractTest : public ::testing::Test {
protected:
    MappingAnswer post(const std::string& body, HttpHeaders headers) const
    {
        HttpRequest request;
        request.method = "POST";
        request.url = Url::compose(ebay.origin(), {"graphql"}).string();
        request.headers = std::move(headers);
        request.setBody(body);
        const HttpResponse response = defaultHttpClient()->send(request, nullptr);
        const std::string text(response.body.begin(), response.body.end());
        return {response.statusCode, Json::parse(text, nullptr, false)};
    }
    static HttpHeaders bearer()
    {
        return {{"Authorization", "Bearer user-token"}, {"Content-Type", "application/json"}};
    }
    MappingAnswer graphQL(std::string_view document, Json variables) const
    {
        return post(Json{{"query", std::string(document)}, {"variables", std::move(variables)}}.dump(), bearer());
    }
    /// The client's own start mutation with these products.
    MappingAnswer startWith(Json products) const
    {
        return graphQL(M::startMutationDocument, {{"input", {{"externalProducts", std::move(products)}}}});
    }
    Json taskResult(const std::string& taskID) const
    {
        const MappingAnswer answer = graphQL(mappingWholeResultQuery, {{"input", {{"id", taskID}}}});
        return answer.body.at("data")
            .at("listingPreviewsCreationTaskById")
            .at("listingPreviewsCreationTask")
            .at("result");
    }

    FakeEbayService ebay;
    FakeEbayInventoryMapping mapping{ebay};
};

TEST_F(EbayInventoryMappingContractTest, EachRuleAnswersWhereEbayAnswersItJustUnderAndJustOverItsLimit)
{
    const Json lamp = {{"title", "Brass lamp"}};
    const auto with = [&lamp](const char* member, Json value) {
        Json product = lamp;
        product[member] = std::move(value);
        return product;
    };
    const auto withAspects = [&with](Json aspects) {
        Json product = with("aspects", std::move(aspects));
        product["categoryName"] = "Lamps";
        return product;
    };
    enum class Where { accepted, mutation, topLevel };
    const struct {
        const char* what;
        Json products;
        Where where;
        std::string said; ///< the mutation's error, or a piece of the top-level message
    } cases[] = {
        {"a title", Json::array({lamp}), Where::accepted, ""},
        {"a title of 250 characters", Json::array({{{"title", mappingLetters(250)}}}), Where::accepted, ""},
        {"a title of 251 characters", Json::array({{{"title", mappingLetters(251)}}}), Where::mutation,
         "The title of an external product may hold at most 250 characters."},
        {"an aspect name of 100 characters", Json::array({withAspects(mappingAspects(1, 100))}), Where::accepted, ""},
        {"an aspect name of 101 characters", Json::array({withAspects(mappingAspects(1, 101))}), Where::mutation,
         "An aspect name may hold at most 100 characters."},
        {"an aspect value of 100 characters", Json::array({withAspects(mappingAspects(1, 5, 100))}), Where::accepted,
         ""},
        {"an aspect value of 101 characters", Json::array({withAspects(mappingAspects(1, 5, 101))}), Where::mutation,
         "An aspect value may hold at most 100 characters."},
        {"50 aspects", Json::array({withAspects(mappingAspects(50))}), Where::accepted, ""},
        {"51 aspects", Json::array({withAspects(mappingAspects(51))}), Where::mutation,
         "At most 50 aspects are allowed for an external product."},
        {"an aspect without values", Json::array({withAspects({{{"name", "Color"}, {"values", Json::array()}}})}),
         Where::mutation, "An aspect needs one or more values."},
        {"24 images", Json::array({with("images", mappingImages(24))}), Where::accepted, ""},
        {"25 images", Json::array({with("images", mappingImages(25))}), Where::mutation,
         "At most 24 images are allowed for an external product."},
        {"an image alone, not in a list", Json::array({{{"images", "https://i.test/1.jpg"}}}), Where::accepted, ""},
        {"an http image", Json::array({with("images", {"http://i.test/1.jpg"})}), Where::mutation,
         "Each provided image must be a valid URL that uses 'https'."},
        {"an image that is no URL", Json::array({with("images", {"not an address"})}), Where::topLevel,
         "at \"input.externalProducts[0].images[0]\"; Expected type \"HttpOrHttpsUrl\"."},
        {"an ftp image", Json::array({with("images", {"ftp://i.test/1.jpg"})}), Where::topLevel,
         "Expected type \"HttpOrHttpsUrl\"."},
        {"an https address without a host", Json::array({with("images", {"https://"})}), Where::topLevel,
         "Expected type \"HttpOrHttpsUrl\"."},
        {"a null image", Json::array({with("images", {nullptr})}), Where::topLevel,
         "Expected non-nullable type \"HttpOrHttpsUrl!\" not to be null."},
        {"a UPC alone",
         Json::array({{{"externalProductIdentifierInput", {{"productId", "673419231404"}, {"productType", "UPC"}}}}}),
         Where::accepted, ""},
        {"an MPN alone, which eBay's enum lists",
         Json::array({{{"externalProductIdentifierInput", {{"productId", "BL-220"}, {"productType", "MPN"}}}}}),
         Where::accepted, ""},
        {"a UPC beside a title",
         Json::array({with("externalProductIdentifierInput", {{"productId", "673419231404"}, {"productType", "UPC"}})}),
         Where::mutation,
         "If a GTIN value is provided for an external product, no other data under externalProductDetails shall be "
         "provided."},
        {"a product type outside the enum",
         Json::array({{{"externalProductIdentifierInput", {{"productId", "673419231404"}, {"productType", "GTIN"}}}}}),
         Where::topLevel, "Value \"GTIN\" does not exist in \"ExternalProductIdentifierEnum\" enum."},
        {"a member the input type lacks", Json::array({with("upc", "673419231404")}), Where::topLevel,
         "Field \"upc\" is not defined by type \"ExternalProductDetailsInput\"."},
        {"a title that is a number", Json::array({{{"title", 12}}}), Where::topLevel,
         "String cannot represent a non string value: 12"},
        {"an aspect without its values", Json::array({withAspects({{{"name", "Color"}}})}), Where::topLevel,
         "Field \"ExternalProductDetailsAspectInput.values\" of required type \"[String!]!\" was not provided."},
        {"aspects without a category name", Json::array({with("aspects", mappingAspects(1))}), Where::accepted, ""},
        {"a product of a SKU only", Json::array({{{"sku", "SKU-1"}}}), Where::mutation,
         "An external product needs a title, an image or a GTIN."},
        {"ten products", Json(std::vector<Json>(10, lamp)), Where::accepted, ""},
        {"eleven products", Json(std::vector<Json>(11, lamp)), Where::mutation,
         "At most 10 external products are allowed per task."},
        {"no product", Json::array(), Where::mutation, "At least one external product is required."},
    };
    for (const auto& c : cases) {
        const MappingAnswer answer = startWith(c.products);
        EXPECT_EQ(answer.status, 200) << c.what;
        switch (c.where) {
        case Where::accepted:
            ASSERT_TRUE(answer.hasData()) << c.what << ": " << answer.body.dump();
            EXPECT_EQ(answer.mutationError(), "") << c.what;
            EXPECT_EQ(answer.taskID().size(), 25u) << c.what << ": an id as long as eBay's";
            break;
        case Where::mutation:
            ASSERT_TRUE(answer.hasData()) << c.what << ": " << answer.body.dump();
            EXPECT_EQ(answer.mutationError(), c.said) << c.what;
            EXPECT_TRUE(answer.payload().at("listingPreviewsCreationTask").is_null()) << c.what;
            break;
        case Where::topLevel:
            EXPECT_FALSE(answer.hasData()) << c.what << ": GraphQL refuses before execution, with no data";
            EXPECT_NE(answer.topLevelMessage().find(c.said), std::string::npos)
                << c.what << ": " << answer.topLevelMessage();
            break;
        }
    }
}

TEST_F(EbayInventoryMappingContractTest, ATaskAnswersEveryDocumentedFieldItsQuerySelects)
{
    mapping.setPreview([](const Json& product) -> std::optional<FakeEbayInventoryMapping::Preview> {
        if (product.value("title", "") != "Griffey rookie card") return std::nullopt;
        return FakeEbayInventoryMapping::Preview{
            "261328", "Trading Card Singles", {"Trading Cards", "Collectibles"}, "mapping-ref-1"};
    });
    const MappingAnswer started = startWith(
        Json::array({{{"title", "Griffey rookie card"},
                      {"sku", "CARD-1"},
                      {"images", {"https://i.test/front.jpg"}},
                      {"categoryName", "Trading Card Singles"},
                      {"aspects", {{{"name", "Player/Athlete"}, {"values", {"Ken Griffey Jr."}}}}}},
                     {{"title", "Something eBay cannot map"}},
                     {{"externalProductIdentifierInput", {{"productId", "BL-220"}, {"productType", "MPN"}}}},
                     {{"title", "Lamp"}, {"aspects", {{{"name", "Color"}, {"values", {"Brass"}}}}}}}));
    ASSERT_EQ(started.taskID().size(), 25u) << started.body.dump();
    EXPECT_TRUE(started.payload().at("errors").is_null());
    const Json result = taskResult(started.taskID());

    EXPECT_EQ(result.at("completionStatus"), "COMPLETED_WITH_ERROR") << "one mapped, one unmapped, two invalid";
    ASSERT_EQ(result.at("listingPreviews").size(), 1u);
    const Json& preview = result.at("listingPreviews").at(0);
    EXPECT_EQ(preview.at("mappingReferenceId"), "mapping-ref-1");
    EXPECT_EQ(preview.at("title"), "Griffey rookie card");
    EXPECT_EQ(preview.at("sku"), "CARD-1");
    EXPECT_TRUE(preview.at("description").is_null());
    EXPECT_TRUE(preview.at("product").is_null()) << "no catalog product matched";
    EXPECT_EQ(preview.at("images").size(), 1u);
    EXPECT_TRUE(text::startsWith(preview.at("images").at(0).get<std::string>(), "https://i.ebayimg.com/"));
    EXPECT_EQ(preview.at("aspects"), (Json{{{"name", "Player/Athlete"},
                                            {"aspectValues", {"Ken Griffey Jr."}},
                                            {"values", {{{"value", "Ken Griffey Jr."}, {"confidence", "PREFILL"}}}}}}));
    const Json& category = preview.at("category");
    EXPECT_EQ(category.at("categoryId"), "261328");
    EXPECT_EQ(category.at("id"), "261328");
    EXPECT_EQ(category.at("level"), 2);
    EXPECT_EQ(category.at("leafCategory"), true);
    EXPECT_EQ(category.at("parent"), (Json{{"name", "Trading Cards"}}));
    EXPECT_EQ(category.at("children"), Json::array());
    EXPECT_EQ(category.at("ancestors"),
              (Json{{{"name", "Trading Cards"}, {"level", 1}, {"parent", {{"name", "Collectibles"}}}},
                    {{"name", "Collectibles"}, {"level", 0}, {"parent", nullptr}}}));
    EXPECT_EQ(preview.at("clientProvidedProductDetails"),
              (Json{{"title", "Griffey rookie card"},
                    {"images", {"https://i.test/front.jpg"}},
                    {"aspects", {{{"name", "Player/Athlete"}, {"values", {"Ken Griffey Jr."}}}}},
                    {"category", "Trading Card Singles"},
                    {"sku", "CARD-1"},
                    {"externalProductIdentifier", nullptr}}));
    EXPECT_EQ(result.at("unmappedProducts"),
              (Json{{{"title", "Something eBay cannot map"}, {"images", Json::array()}, {"aspects", Json::array()}}}));
    EXPECT_EQ(result.at("invalidProducts"),
              (Json{{{"description", "Manufacturer Part Number (MPN) values are currently not supported."},
                     {"clientProvidedProductDetails",
                      {{"title", nullptr}, {"externalProductIdentifier", {{"productType", "MPN"}}}}}},
                    {{"description", "A category name is required when aspects are provided."},
                     {"clientProvidedProductDetails", {{"title", "Lamp"}, {"externalProductIdentifier", nullptr}}}}}));
    EXPECT_EQ(result.at("unprocessedProducts"), Json::array());
    EXPECT_EQ(mapping.refusals(),
              (std::vector<std::string>{"Manufacturer Part Number (MPN) values are currently not supported.",
                                        "A category name is required when aspects are provided."}));

    // The client's own task document: only what it selects comes back.
    const MappingAnswer polled = graphQL(M::taskQueryDocument, {{"input", {{"id", started.taskID()}}}});
    const Json& task = polled.body.at("data").at("listingPreviewsCreationTaskById");
    EXPECT_EQ(task.at("requestedId"), started.taskID());
    const Json& selectedResult = task.at("listingPreviewsCreationTask").at("result");
    EXPECT_EQ(selectedResult, (Json{{"completionStatus", "COMPLETED_WITH_ERROR"},
                                    {"listingPreviews",
                                     {{{"category",
                                        {{"categoryId", "261328"},
                                         {"name", "Trading Card Singles"},
                                         {"ancestors", {{{"name", "Trading Cards"}}, {{"name", "Collectibles"}}}}}},
                                       {"mappingReferenceId", "mapping-ref-1"}}}}}));

    // An id no task has: eBay's output holds a null task beside the id asked for.
    const MappingAnswer unknown = graphQL(M::taskQueryDocument, {{"input", {{"id", "NoSuchTask"}}}});
    EXPECT_EQ(unknown.body, (Json{{"data",
                                   {{"listingPreviewsCreationTaskById",
                                     {{"requestedId", "NoSuchTask"}, {"listingPreviewsCreationTask", nullptr}}}}}}));
}

TEST_F(EbayInventoryMappingContractTest, TheRequestAndItsDocumentAreReadAsGraphQLOverHttpReadsThem)
{
    const std::string start = Json{{"query", std::string(M::startMutationDocument)},
                                   {"variables", {{"input", {{"externalProducts", {{{"title", "Lamp"}}}}}}}}}
                                  .dump();
    // Only the token is asked for: no marketplace header, no other member beside the query.
    EXPECT_FALSE(post(start, {{"Authorization", "Bearer user-token"}}).taskID().empty());
    Json named = Json::parse(start);
    named["operationName"] = "StartListingPreviewsCreation";
    named["extensions"] = Json::object();
    EXPECT_FALSE(post(named.dump(), bearer()).taskID().empty());

    const auto answerTo = [&](std::string document, Json variables) {
        return graphQL(document, std::move(variables)).topLevelMessage();
    };
    const Json input = {{"input", {{"externalProducts", {{{"title", "Lamp"}}}}}}};
    EXPECT_EQ(answerTo("mutation M($input: StartListingPreviewsCreationInput!) {\n"
                       "  startListingPreviewsCreation(input: $input) { errors { errorDescription } upc }\n}",
                       input),
              "Cannot query field \"upc\" on type \"StartListingPreviewsCreationOutput\".");
    EXPECT_EQ(answerTo("mutation M($input: StartListingPreviewsCreationInput!) {\n"
                       "  startListingPreviewsCreation(input: $input) { listingPreviewsCreationTask }\n}",
                       input),
              "Field \"listingPreviewsCreationTask\" of type \"ListingPreviewsCreationTask\" must have a selection of "
              "subfields. Did you mean \"listingPreviewsCreationTask { ... }\"?");
    EXPECT_EQ(answerTo("mutation M($input: StartListingPreviewsCreationInput) {\n"
                       "  startListingPreviewsCreation(input: $input) { errors { errorDescription } }\n}",
                       input),
              "Variable \"$input\" of type \"StartListingPreviewsCreationInput\" used in position expecting type "
              "\"StartListingPreviewsCreationInput!\".");
    EXPECT_EQ(answerTo(std::string(M::startMutationDocument), Json::object()),
              "Variable \"$input\" of non-null type \"StartListingPreviewsCreationInput!\" must not be null.");
    EXPECT_EQ(
        answerTo("mutation M($input: StartListingPreviewsCreationInput!) {\n"
                 "  startListingPreviewsCreation { errors { errorDescription } }\n}",
                 input),
        "Field \"startListingPreviewsCreation\" argument \"input\" of type \"StartListingPreviewsCreationInput!\" "
        "is required, but it was not provided.");
    EXPECT_EQ(answerTo("query Q($input: StartListingPreviewsCreationInput!) {\n"
                       "  startListingPreviewsCreation(input: $input) { errors { errorDescription } }\n}",
                       input),
              "Cannot query field \"startListingPreviewsCreation\" on type \"Query\".");
    EXPECT_EQ(
        answerTo("mutation M($input: StartListingPreviewsCreationInput!) {\n  startListingPreviewsCreation(", input),
        "Syntax Error: Unexpected <EOF>.");

    // A body that is no GraphQL request, and a missing token.
    EXPECT_EQ(post("not json", bearer()).status, 400);
    EXPECT_EQ(post(R"({"variables":{}})", bearer()).status, 400);
    EXPECT_EQ(post(start, {{"Content-Type", "application/json"}}).status, 401);
    EXPECT_EQ(post(start, {{"Authorization", "Bearer  "}}).status, 401);
}

/// The real client against the fake, its start request changed on the way
/// where a test needs a product the client never sends itself.
class EbayInventoryMappingClientContractTest : public EbayInventoryMappingContractTest {
protected:
    M::Dependencies dependencies()
    {
        auto runner = EbayRequestRuntimeCoordinator::Dependencies::live(date::now);
        runner.sleep = [](std::chrono::duration<double>) {};
        return {.resolveUserAccessToken = [](const M::UserTokenRequest&) { return std::string("user-token"); },
                .performRequest =
                    [this, perform = EbayRequestRuntimeCoordinator::makePerformRequest(runner)](
                        const HttpRequest& request, const std::string& prefix, const EbayRequestLogger& logger) {
                        HttpRequest sent = request;
                        Json body = Json::parse(std::string(request.body.begin(), request.body.end()));
                        if (tamper && body.at("variables").at("input").contains("externalProducts")) {
                            tamper(body.at("variables").at("input").at("externalProducts").at(0));
                            sent.setBody(body.dump());
                        }
                        return perform(sent, prefix, logger);
                    },
                .sleep = [this](std::chrono::duration<double>) { ++waits; }};
    }
    std::optional<EbayInventoryMappingRecommendation> fetch()
    {
        return M::fetchRecommendation({.item = item, .graphQLBaseURL = ebay.origin()}, dependencies());
    }
    /// The client's failure as the run log tells it: "eBay Inventory Mapping: unavailable (<this>)".
    std::string failure()
    {
        try {
            fetch();
        } catch (const OpenAIItemIdentifierError& error) {
            return error.what();
        }
        return "(no failure)";
    }
    std::size_t taskQueries() const
    {
        std::size_t count = 0;
        for (const auto& request : ebay.requests("/graphql"))
            count += request.body.find("ListingPreviewsCreationTaskById") != std::string::npos;
        return count;
    }

    M::Request item{.marketplaceID = "EBAY_US", .title = "Brass lamp"};
    std::function<void(Json& product)> tamper;
    int waits = 0;
};

TEST_F(EbayInventoryMappingClientContractTest, TheClientSendsWhatEbayTakesUpToEachLimit)
{
    mapping.setPreview([](const Json&) {
        return FakeEbayInventoryMapping::Preview{
            "112581", "Lamps", {"Lamps, Lighting & Ceiling Fans", "Home & Garden"}, "mapping-ref-2"};
    });
    item.title = mappingLetters(251);
    item.aspectValuesByName = {{mappingLetters(101), mappingLetters(101)}};
    item.categoryName = "Lamps";
    // Addresses the client cannot vouch for as eBay's URL type: none is sent, the rest go.
    item.imageURLs = {"https://", "https://i.test/a lamp.jpg", "https://i.test/lamp%2", " https://i.test/lamp.jpg "};
    const auto found = fetch();
    ASSERT_TRUE(found) << (mapping.refusals().empty() ? std::string() : mapping.refusals().front());
    EXPECT_EQ(found->categoryID, "112581");
    EXPECT_EQ(found->categoryPath, "Home & Garden\\Lamps, Lighting & Ceiling Fans\\Lamps");
    ASSERT_EQ(mapping.products().size(), 1u);
    const Json sent = mapping.products().front();
    EXPECT_EQ(sent.at("title"), mappingLetters(250));
    EXPECT_EQ(sent.at("aspects"), (Json{{{"name", mappingLetters(100)}, {"values", {mappingLetters(100)}}}}));
    EXPECT_EQ(sent.at("images"), (Json{"https://i.test/lamp.jpg"}));
    EXPECT_TRUE(mapping.refusals().empty());
}

TEST_F(EbayInventoryMappingClientContractTest, EachKindOfRefusalReachesTheSellerAsTheClientTellsIt)
{
    // GraphQL's top-level errors: the call fails with eBay's message.
    tamper = [](Json& product) { product["upc"] = "673419231404"; };
    EXPECT_EQ(failure(),
              "API request failed (-1): Variable \"$input\" got invalid value {\"title\":\"Brass lamp\",\"upc\":"
              "\"673419231404\"} at \"input.externalProducts[0]\"; Field \"upc\" is not defined by type "
              "\"ExternalProductDetailsInput\".");
    tamper = [](Json& product) { product["images"] = {"not an address"}; };
    EXPECT_NE(failure().find("Expected type \"HttpOrHttpsUrl\"."), std::string::npos);

    // The mutation's errors: the call fails with the description.
    tamper = [](Json& product) { product["title"] = mappingLetters(251); };
    EXPECT_EQ(failure(), "API request failed (-1): The title of an external product may hold at most 250 characters.");
    EXPECT_EQ(taskQueries(), 0u) << "no task was started";

    // An invalid or unmapped product: the task completes with error and the
    // call ends at once without a recommendation.
    tamper = [](Json& product) {
        product = {{"externalProductIdentifierInput", {{"productId", "BL-220"}, {"productType", "MPN"}}}};
    };
    EXPECT_FALSE(fetch());
    EXPECT_EQ(taskQueries(), 1u);
    tamper = {};
    EXPECT_FALSE(fetch()) << "the fake maps nothing without a chooser";
    EXPECT_EQ(taskQueries(), 2u);
    EXPECT_EQ(waits, 2) << "one wait before each task's only query";

    // No token: eBay's 401, through the request runner.
    item.title = "Brass lamp";
    M::Dependencies noToken = dependencies();
    noToken.resolveUserAccessToken = [](const M::UserTokenRequest&) { return std::string(); };
    try {
        M::fetchRecommendation({.item = item, .graphQLBaseURL = ebay.origin()}, noToken);
        ADD_FAILURE() << "a request without a token was answered";
    } catch (const OpenAIItemIdentifierError& error) {
        EXPECT_EQ(error.statusCode(), 401);
        EXPECT_TRUE(text::startsWith(error.message(), "eBay Inventory Mapping start request failed"))
            << error.message();
    }
}

} // namespace
} // namespace quendral
