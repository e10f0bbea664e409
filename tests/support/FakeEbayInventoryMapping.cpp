#include "FakeEbayInventoryMapping.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include "FakeGraphQL.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"

// Sources, cited by the rules below:
//  [schema] eBay's Inventory Mapping API reference and its GraphQL schema,
//           https://developer.ebay.com/develop/api/sell/inventory_mapping
//  [guide]  eBay's Listing Creation guide, "Creating listing previews",
//           https://developer.ebay.com/develop/guides-v2/listing-creation
//  [usage]  eBay's guide Using eBay GraphQL APIs,
//           https://developer.ebay.com/develop/guides/using-ebay-graphql-apis
//  [graphql] the GraphQL specification, https://spec.graphql.org/October2021/
//  [http]   GraphQL over HTTP, https://graphql.github.io/graphql-over-http/draft/

namespace quendral {

namespace {

using FakeMappingJson = nlohmann::json;
namespace gql = fake_graphql;

// [schema] startListingPreviewsCreation: "maximum 10 products".
constexpr std::size_t fakeMappingProductLimit = 10;
// [schema] ExternalProductDetailsInput.images: "Maximum images: 24".
constexpr std::size_t fakeMappingImageLimit = 24;
// [schema] ExternalProductDetailsInput.title: "Maximum length: 250 characters".
constexpr std::size_t fakeMappingTitleLimit = 250;
// [schema] ExternalProductDetailsAspectInput: "The maximum number of aspects allowed is 50".
constexpr std::size_t fakeMappingAspectLimit = 50;
// [schema] ExternalProductDetailsAspectInput.name and .values: "Maximum length: 100 characters".
constexpr std::size_t fakeMappingAspectTextLimit = 100;
// [schema] ListingPreview.title: "eBay listings only allow 80 characters for a listing title".
constexpr std::size_t fakeMappingPreviewTitleLimit = 80;

/// [schema] HttpOrHttpsUrl: "A scalar representing a valid HTTP or HTTPS URL
/// string value" (read by RFC 3986, with a host).
bool fakeMappingIsHttpOrHttpsUrl(const FakeMappingJson& value)
{
    if (!value.is_string()) return false;
    const auto url = Url::parse(value.get<std::string>());
    return url && (url->scheme() == "http" || url->scheme() == "https") && !url->host().empty();
}

/// [schema] The types the two operations reach, as eBay's schema declares them.
const gql::Schema& fakeMappingSchema()
{
    static const gql::Schema schema{
        .objects =
            {
                {"Query", {{"listingPreviewsCreationTaskById", "ListingPreviewsCreationTaskByIdOutput"}}},
                {"Mutation", {{"startListingPreviewsCreation", "StartListingPreviewsCreationOutput"}}},
                {"StartListingPreviewsCreationOutput",
                 {{"errors", "[StartListingPreviewsCreationError!]"},
                  {"listingPreviewsCreationTask", "ListingPreviewsCreationTask"}}},
                {"StartListingPreviewsCreationError", {{"errorDescription", "String!"}}},
                {"ListingPreviewsCreationTaskByIdOutput",
                 {{"listingPreviewsCreationTask", "ListingPreviewsCreationTask"}, {"requestedId", "ID!"}}},
                {"ListingPreviewsCreationTask", {{"id", "ID!"}, {"result", "ListingPreviewsCreationTaskResult"}}},
                {"ListingPreviewsCreationTaskResult",
                 {{"completionStatus", "ListingPreviewsCreationTaskCompletionStatus!"},
                  {"invalidProducts", "[InvalidExternalProductDetails!]!"},
                  {"listingPreviews", "[ListingPreview!]!"},
                  {"unmappedProducts", "[ExternalProductDetails!]!"},
                  {"unprocessedProducts", "[ExternalProductDetails!]!"}}},
                {"InvalidExternalProductDetails",
                 {{"clientProvidedProductDetails", "ExternalProductDetails!"}, {"description", "String!"}}},
                {"ExternalProductDetails",
                 {{"aspects", "[ExternalProductDetailsAspect!]"},
                  {"category", "String"},
                  {"externalProductIdentifier", "ExternalProductIdentifier"},
                  {"images", "[HttpOrHttpsUrl!]"},
                  {"sku", "String"},
                  {"title", "String"}}},
                {"ExternalProductDetailsAspect", {{"name", "String!"}, {"values", "[String!]!"}}},
                {"ExternalProductIdentifier",
                 {{"productId", "String!"}, {"productType", "ExternalProductIdentifierEnum!"}}},
                {"ListingPreview",
                 {{"aspects", "[ListingPreviewProductAspect!]"},
                  {"category", "Category"},
                  {"clientProvidedProductDetails", "ExternalProductDetails!"},
                  {"description", "String"},
                  {"images", "[HttpOrHttpsUrl!]"},
                  {"mappingReferenceId", "String!"},
                  {"product", "Product"},
                  {"sku", "String"},
                  {"title", "String"}}},
                {"ListingPreviewProductAspect",
                 {{"aspectValues", "[String!]!"},
                  {"name", "String!"},
                  {"values", "[ListingPreviewProductAspectValue!]!"}}},
                {"ListingPreviewProductAspectValue",
                 {{"confidence", "ListingPreviewProductAspectValueConfidenceEnum"}, {"value", "String"}}},
                {"Category",
                 {{"ancestors", "[Category!]!"},
                  {"categoryId", "ID!"},
                  {"level", "Int!"},
                  {"name", "String!"},
                  {"id", "ID!"},
                  {"children", "[Category!]!"},
                  {"leafCategory", "Boolean!"},
                  {"parent", "Category"}}},
                {"Product",
                 {{"epid", "Epid"},
                  {"id", "ID!"},
                  {"aspects", "[ProductAspect!]!"},
                  {"category", "Category!"},
                  {"imageUrls", "[String!]"},
                  {"productId", "ID!"},
                  {"title", "String!"}}},
                {"ProductAspect", {{"aspectValues", "[String!]!"}, {"displayName", "String!"}}},
            },
        .arguments =
            {
                {"Mutation.startListingPreviewsCreation", {{"input", "StartListingPreviewsCreationInput!"}}},
                {"Query.listingPreviewsCreationTaskById", {{"input", "ListingPreviewsCreationTaskByIdInput!"}}},
            },
        .inputs =
            {
                {"StartListingPreviewsCreationInput", {{"externalProducts", "[ExternalProductDetailsInput!]"}}},
                {"ExternalProductDetailsInput",
                 {{"aspects", "[ExternalProductDetailsAspectInput!]"},
                  {"categoryName", "String"},
                  {"externalProductIdentifierInput", "ExternalProductIdentifierInput"},
                  {"images", "[HttpOrHttpsUrl!]"},
                  {"sku", "String"},
                  {"title", "String"}}},
                {"ExternalProductDetailsAspectInput", {{"name", "String!"}, {"values", "[String!]!"}}},
                {"ExternalProductIdentifierInput",
                 {{"productId", "String!"}, {"productType", "ExternalProductIdentifierEnum!"}}},
                {"ListingPreviewsCreationTaskByIdInput", {{"id", "ID!"}}},
            },
        .enums =
            {
                // MPN is listed, though "currently not supported" (see fakeMappingInvalidity).
                {"ExternalProductIdentifierEnum", {"EAN", "ISBN", "MPN", "UPC"}},
                {"ListingPreviewsCreationTaskCompletionStatus", {"COMPLETED", "COMPLETED_WITH_ERROR", "FAILED"}},
                {"ListingPreviewProductAspectValueConfidenceEnum", {"HINT", "PREFILL"}},
            },
        .scalars =
            {
                {"HttpOrHttpsUrl", fakeMappingIsHttpOrHttpsUrl},
                {"Epid", [](const FakeMappingJson& value) { return value.is_string(); }},
            },
    };
    return schema;
}

bool fakeMappingProvided(const FakeMappingJson& product, const char* member)
{
    return product.contains(member) && !product.at(member).is_null();
}

std::size_t fakeMappingCharacters(const FakeMappingJson& value)
{
    return text::graphemeCount(value.get<std::string>());
}

/// Why the service refuses the product whole, in the mutation's errors, or
/// none. The product is coerced to its input type already.
std::optional<std::string> fakeMappingProductRefusal(const FakeMappingJson& product)
{
    // [schema] externalProductIdentifierInput: "If a GTIN value is provided for an external product, no other
    // data under externalProductDetails shall be provided." ([guide] lists "title + GTIN" among the sandbox's
    // inputs; the schema's field says otherwise, and the fake holds the field's rule.)
    if (fakeMappingProvided(product, "externalProductIdentifierInput")) {
        for (const auto& [member, value] : product.items()) {
            if (member != "externalProductIdentifierInput" && !value.is_null())
                return "If a GTIN value is provided for an external product, no other data under "
                       "externalProductDetails shall be provided.";
        }
        return std::nullopt;
    }
    if (fakeMappingProvided(product, "title") && fakeMappingCharacters(product.at("title")) > fakeMappingTitleLimit)
        return "The title of an external product may hold at most 250 characters.";
    if (fakeMappingProvided(product, "images")) {
        const FakeMappingJson& images = product.at("images");
        if (images.size() > fakeMappingImageLimit) return "At most 24 images are allowed for an external product.";
        // [schema] images: "Each provided image must be a valid URL that uses 'https'."
        for (const auto& image : images) {
            if (Url::parse(image.get<std::string>())->scheme() != "https")
                return "Each provided image must be a valid URL that uses 'https'.";
        }
    }
    if (fakeMappingProvided(product, "aspects")) {
        const FakeMappingJson& aspects = product.at("aspects");
        if (aspects.size() > fakeMappingAspectLimit) return "At most 50 aspects are allowed for an external product.";
        for (const auto& aspect : aspects) {
            if (fakeMappingCharacters(aspect.at("name")) > fakeMappingAspectTextLimit)
                return "An aspect name may hold at most 100 characters.";
            // [schema] values: "An array of one or more corresponding values".
            if (aspect.at("values").empty()) return "An aspect needs one or more values.";
            for (const auto& value : aspect.at("values")) {
                if (fakeMappingCharacters(value) > fakeMappingAspectTextLimit)
                    return "An aspect value may hold at most 100 characters.";
            }
        }
    }
    // [schema] StartListingPreviewsCreationInput.externalProducts: "In order to successfully identify an external
    // product, send a title or an image"; a GTIN goes alone (above).
    const bool titled = fakeMappingProvided(product, "title") && !text::isBlank(product.at("title").get<std::string>());
    const bool pictured = fakeMappingProvided(product, "images") && !product.at("images").empty();
    if (!titled && !pictured) return "An external product needs a title, an image or a GTIN.";
    return std::nullopt;
}

/// Why the task cannot use an accepted product, listed in its invalidProducts, or none.
std::optional<std::string> fakeMappingInvalidity(const FakeMappingJson& product)
{
    // [schema] ExternalProductIdentifierEnum.MPN: "Manufacturer Part Number (MPN) values are currently not
    // supported, so please don't specify this value in the productType field."
    if (fakeMappingProvided(product, "externalProductIdentifierInput") &&
        product.at("externalProductIdentifierInput").at("productType") == "MPN")
        return "Manufacturer Part Number (MPN) values are currently not supported.";
    // [schema] ExternalProductDetailsInput: "If product aspects are provided, a category name must also be
    // provided or a listing preview cannot be generated for that external product."
    if (fakeMappingProvided(product, "aspects") && !product.at("aspects").empty() &&
        (!fakeMappingProvided(product, "categoryName") || text::isBlank(product.at("categoryName").get<std::string>())))
        return "A category name is required when aspects are provided.";
    return std::nullopt;
}

FakeMappingJson fakeMappingMemberOrNull(const FakeMappingJson& product, const char* member)
{
    return fakeMappingProvided(product, member) ? product.at(member) : FakeMappingJson(nullptr);
}

/// [schema] ExternalProductDetails: the product as the seller gave it ([guide]'s samples give an empty list
/// for images and aspects not sent).
FakeMappingJson fakeMappingClientDetails(const FakeMappingJson& product)
{
    return {{"aspects", fakeMappingProvided(product, "aspects") ? product.at("aspects") : FakeMappingJson::array()},
            {"category", fakeMappingMemberOrNull(product, "categoryName")},
            {"externalProductIdentifier", fakeMappingMemberOrNull(product, "externalProductIdentifierInput")},
            {"images", fakeMappingProvided(product, "images") ? product.at("images") : FakeMappingJson::array()},
            {"sku", fakeMappingMemberOrNull(product, "sku")},
            {"title", fakeMappingMemberOrNull(product, "title")}};
}

/// A Category value: its place in the chain from the leaf (first) to the
/// root (last); its fields are worked out when selected (fakeMappingCategoryField).
FakeMappingJson fakeMappingCategoryNode(const FakeMappingJson& chain, std::size_t at)
{
    return {{"fakeCategoryChain", chain}, {"fakeCategoryAt", at}};
}

/// [schema] Category: "ancestors ... from the current node's immediate parent to the root node", level 0 at
/// the root, parent null at the root, a leaf's children empty.
std::optional<FakeMappingJson> fakeMappingCategoryField(const std::string& type, const FakeMappingJson& value,
                                                        const std::string& field)
{
    if (type != "Category" || !value.contains("fakeCategoryChain")) return std::nullopt;
    const FakeMappingJson& chain = value.at("fakeCategoryChain");
    const std::size_t at = value.at("fakeCategoryAt").get<std::size_t>();
    if (field == "categoryId" || field == "id") return chain.at(at).at("categoryId");
    if (field == "name") return chain.at(at).at("name");
    if (field == "level") return static_cast<int>(chain.size() - 1 - at);
    if (field == "leafCategory") return at == 0;
    if (field == "parent")
        return at + 1 < chain.size() ? fakeMappingCategoryNode(chain, at + 1) : FakeMappingJson(nullptr);
    FakeMappingJson list = FakeMappingJson::array();
    if (field == "ancestors") {
        for (std::size_t above = at + 1; above < chain.size(); ++above)
            list.push_back(fakeMappingCategoryNode(chain, above));
    } else if (field == "children" && at > 0) {
        // The one child the fake knows of: the category below on the way to the leaf.
        list.push_back(fakeMappingCategoryNode(chain, at - 1));
    }
    return list;
}

/// [schema] ListingPreview, every field: the category the test chose, the seller's aspects as eBay's
/// recommendation, eBay Picture Service addresses for the images, no catalog product.
FakeMappingJson fakeMappingListingPreview(const FakeMappingJson& product,
                                          const FakeEbayInventoryMapping::Preview& preview)
{
    FakeMappingJson chain = FakeMappingJson::array({{{"categoryId", preview.categoryId}, {"name", preview.name}}});
    for (std::size_t index = 0; index < preview.ancestors.size(); ++index) {
        // eBay's ids of the ancestors are not the test's to give; the fake names them by place.
        chain.push_back(
            {{"categoryId", preview.categoryId + "-" + std::to_string(index + 1)}, {"name", preview.ancestors[index]}});
    }
    FakeMappingJson aspects = FakeMappingJson::array();
    if (fakeMappingProvided(product, "aspects")) {
        for (const auto& aspect : product.at("aspects")) {
            FakeMappingJson values = FakeMappingJson::array();
            for (const auto& value : aspect.at("values"))
                values.push_back({{"confidence", "PREFILL"}, {"value", value}});
            aspects.push_back({{"aspectValues", aspect.at("values")}, {"name", aspect.at("name")}, {"values", values}});
        }
    }
    FakeMappingJson images = nullptr;
    if (fakeMappingProvided(product, "images") && !product.at("images").empty()) {
        images = FakeMappingJson::array();
        for (std::size_t index = 0; index < product.at("images").size(); ++index)
            images.push_back("https://i.ebayimg.com/images/g/fake" + std::to_string(index + 1) + "/s-l1600.jpg");
    }
    FakeMappingJson title = nullptr;
    if (fakeMappingProvided(product, "title"))
        title = text::graphemePrefix(product.at("title").get<std::string>(), fakeMappingPreviewTitleLimit);
    return {{"aspects", aspects},
            {"category", fakeMappingCategoryNode(chain, 0)},
            {"clientProvidedProductDetails", fakeMappingClientDetails(product)},
            {"description", nullptr},
            {"images", images},
            {"mappingReferenceId", preview.mappingReferenceId},
            {"product", nullptr},
            {"sku", fakeMappingMemberOrNull(product, "sku")},
            {"title", title}};
}

/// [schema] A task id: "Maximum length: 25"; eBay's own are 25 letters and digits.
std::string fakeMappingTaskID(std::size_t number)
{
    char digits[11];
    std::snprintf(digits, sizeof digits, "%010zu", number);
    return std::string("FakeMappingTask") + digits;
}

/// The body GraphQL over HTTP reads: "query", and optionally "operationName",
/// "variables" and "extensions" ([http] "Request Parameters"); none for a body that is no such request.
struct FakeMappingRequestBody {
    std::string query;
    std::optional<std::string> operationName;
    FakeMappingJson variables = FakeMappingJson::object();
};

std::optional<FakeMappingRequestBody> fakeMappingRequestBody(const std::string& text, std::string& refusal)
{
    const FakeMappingJson body = FakeMappingJson::parse(text, nullptr, false);
    if (!body.is_object()) {
        refusal = "The request body is not a JSON object.";
        return std::nullopt;
    }
    FakeMappingRequestBody read;
    if (!body.contains("query") || !body.at("query").is_string()) {
        refusal = "The request body holds no query text.";
        return std::nullopt;
    }
    read.query = body.at("query").get<std::string>();
    if (body.contains("operationName") && !body.at("operationName").is_null()) {
        if (!body.at("operationName").is_string()) {
            refusal = "The operationName must be a string.";
            return std::nullopt;
        }
        read.operationName = body.at("operationName").get<std::string>();
    }
    if (body.contains("variables") && !body.at("variables").is_null()) {
        if (!body.at("variables").is_object()) {
            refusal = "The variables must be a JSON object.";
            return std::nullopt;
        }
        read.variables = body.at("variables");
    }
    return read;
}

} // namespace

struct FakeEbayInventoryMapping::State {
    mutable std::mutex mutex;
    PreviewChooser chooser;
    std::vector<FakeMappingJson> products;
    std::vector<std::string> refusals;
    /// Each accepted task, whole as eBay documents it, by task id.
    std::map<std::string, FakeMappingJson> tasks;

    ScriptedResponse answer(const RecordedRequest& request);
    FakeMappingJson start(const FakeMappingJson& input);
    FakeMappingJson task(const FakeMappingJson& input);
    void recordProducts(const gql::Operation& operation, const FakeMappingJson& variables);
    ScriptedResponse refuse(const std::string& message, int status)
    {
        std::lock_guard lock(mutex);
        refusals.push_back(message);
        return ScriptedResponse::json(gql::refusalBody(message), status);
    }
};

void FakeEbayInventoryMapping::State::recordProducts(const gql::Operation& operation, const FakeMappingJson& variables)
{
    std::lock_guard lock(mutex);
    for (const gql::Field& field : operation.selection) {
        const auto argument = field.arguments.find("input");
        if (field.name != "startListingPreviewsCreation" || argument == field.arguments.end()) continue;
        const auto input = variables.find(argument->second);
        if (input == variables.end() || !input->is_object() || !input->contains("externalProducts")) continue;
        const FakeMappingJson& list = input->at("externalProducts");
        if (list.is_array()) {
            for (const auto& product : list) products.push_back(product);
        } else if (!list.is_null()) {
            products.push_back(list);
        }
    }
}

FakeMappingJson FakeEbayInventoryMapping::State::start(const FakeMappingJson& input)
{
    const FakeMappingJson list = fakeMappingProvided(input, "externalProducts") ? input.at("externalProducts")
                                                                                : FakeMappingJson::array();
    std::unique_lock lock(mutex);
    const auto refuse = [this](const std::string& description) {
        refusals.push_back(description);
        return FakeMappingJson{{"errors", FakeMappingJson::array({{{"errorDescription", description}}})},
                               {"listingPreviewsCreationTask", nullptr}};
    };
    // Nothing to map: eBay documents no answer for it, and the fake refuses it as a product it cannot take.
    if (list.empty()) return refuse("At least one external product is required.");
    if (list.size() > fakeMappingProductLimit) return refuse("At most 10 external products are allowed per task.");
    for (const auto& product : list) {
        if (auto refusal = fakeMappingProductRefusal(product)) return refuse(*refusal);
    }
    const PreviewChooser choose = chooser;
    lock.unlock();

    FakeMappingJson previews = FakeMappingJson::array();
    FakeMappingJson invalid = FakeMappingJson::array();
    FakeMappingJson unmapped = FakeMappingJson::array();
    std::vector<std::string> invalidDescriptions;
    for (const auto& product : list) {
        if (auto invalidity = fakeMappingInvalidity(product)) {
            invalid.push_back(
                {{"clientProvidedProductDetails", fakeMappingClientDetails(product)}, {"description", *invalidity}});
            invalidDescriptions.push_back(*invalidity);
        } else if (const auto preview = choose ? choose(product) : std::nullopt) {
            previews.push_back(fakeMappingListingPreview(product, *preview));
        } else {
            // [schema] unmappedProducts: "valid external products that were not successfully mapped".
            unmapped.push_back(fakeMappingClientDetails(product));
        }
    }
    // [schema] COMPLETED_WITH_ERROR: "one or more products being invalid and/or unmapped"; [guide]'s samples
    // answer it for a task of one unmapped or invalid product too.
    const bool whole = invalid.empty() && unmapped.empty();
    const FakeMappingJson result = {{"completionStatus", whole ? "COMPLETED" : "COMPLETED_WITH_ERROR"},
                                    {"invalidProducts", invalid},
                                    {"listingPreviews", previews},
                                    {"unmappedProducts", unmapped},
                                    {"unprocessedProducts", FakeMappingJson::array()}};

    lock.lock();
    for (auto& description : invalidDescriptions) refusals.push_back(std::move(description));
    const std::string id = fakeMappingTaskID(tasks.size() + 1);
    tasks[id] = {{"id", id}, {"result", result}};
    // [schema] result: "It remains null until the task has completed execution"; the fake's task completes
    // when it is first asked for.
    return {{"errors", nullptr}, {"listingPreviewsCreationTask", {{"id", id}, {"result", nullptr}}}};
}

FakeMappingJson FakeEbayInventoryMapping::State::task(const FakeMappingJson& input)
{
    const std::string id = input.at("id").get<std::string>();
    std::lock_guard lock(mutex);
    const auto found = tasks.find(id);
    // [schema] listingPreviewsCreationTask: "If no task with the requestId exists, this field will be null."
    return {{"listingPreviewsCreationTask", found == tasks.end() ? FakeMappingJson(nullptr) : found->second},
            {"requestedId", id}};
}

ScriptedResponse FakeEbayInventoryMapping::State::answer(const RecordedRequest& request)
{
    // [usage] "Clients must provide a valid token in the Authorization header". No other header is asked
    // for: eBay documents none for this service, the marketplace header the client sends included.
    const std::string authorization = request.header("Authorization").value_or("");
    if (!text::startsWith(authorization, "Bearer ") || text::isBlank(authorization.substr(7))) {
        std::lock_guard lock(mutex);
        refusals.push_back("Invalid access token");
        return FakeEbayService::restErrors(401, {{1001, "Invalid access token"}});
    }
    // [http] A body that is no GraphQL request is refused with 400; a request GraphQL refuses after reading
    // it is answered 200 with its errors.
    std::string malformed;
    const auto body = fakeMappingRequestBody(request.body, malformed);
    if (!body) return refuse(malformed, 400);
    try {
        const gql::Operation operation = gql::readOperation(body->query, body->operationName);
        recordProducts(operation, body->variables);
        gql::validate(operation, fakeMappingSchema());
        // [graphql] "Coercing Variable Values": a value its type refuses is a request error, before execution.
        std::map<std::string, FakeMappingJson> inputs;
        for (const auto& [variable, type] : operation.variableTypes)
            inputs[variable] = gql::coercedVariable(operation, variable, body->variables, fakeMappingSchema());

        const std::string root = operation.type == "mutation" ? "Mutation" : "Query";
        FakeMappingJson data = FakeMappingJson::object();
        for (const gql::Field& field : operation.selection) {
            if (field.name == "__typename") {
                data[field.responseKey] = root;
                continue;
            }
            const FakeMappingJson& input = inputs.at(field.arguments.at("input"));
            const FakeMappingJson payload = field.name == "startListingPreviewsCreation" ? start(input) : task(input);
            data[field.responseKey] = gql::selected(payload, fakeMappingSchema().objects.at(root).at(field.name),
                                                    field.selection, fakeMappingSchema(), fakeMappingCategoryField);
        }
        return ScriptedResponse::json(
            FakeMappingJson{{"data", data}}.dump(-1, ' ', false, FakeMappingJson::error_handler_t::replace));
    } catch (const gql::RequestError& error) {
        return refuse(error.what(), 200);
    }
}

FakeEbayInventoryMapping::FakeEbayInventoryMapping(FakeEbayService& ebay) : state_(std::make_shared<State>())
{
    ebay.addRoute("POST", "/graphql",
                  [state = state_](const RecordedRequest& request) { return state->answer(request); });
}

void FakeEbayInventoryMapping::setPreview(PreviewChooser chooser)
{
    std::lock_guard lock(state_->mutex);
    state_->chooser = std::move(chooser);
}

std::vector<nlohmann::json> FakeEbayInventoryMapping::products() const
{
    std::lock_guard lock(state_->mutex);
    return state_->products;
}

std::vector<std::string> FakeEbayInventoryMapping::refusals() const
{
    std::lock_guard lock(state_->mutex);
    return state_->refusals;
}

} // namespace quendral
