#include "FakeEbayInventoryMapping.h"

#include <map>
#include <mutex>
#include <set>

#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

using FakeMappingJson = nlohmann::json;

constexpr std::size_t fakeMappingProductLimit = 10;
constexpr std::size_t fakeMappingImageLimit = 24;
constexpr std::size_t fakeMappingTitleLimit = 250;

ScriptedResponse fakeMappingRefusal(const std::string& description)
{
    const FakeMappingJson answer = {{"data",
                                     {{"startListingPreviewsCreation",
                                       {{"errors", FakeMappingJson::array({{{"errorDescription", description}}})},
                                        {"listingPreviewsCreationTask", nullptr}}}}}};
    return ScriptedResponse::json(answer.dump());
}

ScriptedResponse fakeMappingGraphQLError(const std::string& message)
{
    return ScriptedResponse::json(
        FakeMappingJson{{"errors", FakeMappingJson::array({{{"message", message}}})}, {"data", nullptr}}.dump());
}

bool fakeMappingIsStringList(const FakeMappingJson& value)
{
    if (!value.is_array()) return false;
    for (const auto& entry : value) {
        if (!entry.is_string()) return false;
    }
    return true;
}

std::optional<std::string> fakeMappingAspectsProblem(const FakeMappingJson& product)
{
    if (!product.contains("aspects")) return std::nullopt;
    if (!product.contains("categoryName")) return "A categoryName is required when aspects are provided.";
    const FakeMappingJson& aspects = product.at("aspects");
    if (!aspects.is_array()) return "aspects must be a list.";
    for (const auto& aspect : aspects) {
        if (!aspect.is_object() || !aspect.contains("name") || !aspect.at("name").is_string() ||
            !aspect.contains("values") || !fakeMappingIsStringList(aspect.at("values")))
            return "Each aspect needs a name and a list of values.";
    }
    return std::nullopt;
}

std::optional<std::string> fakeMappingIdentifierProblem(const FakeMappingJson& product)
{
    const FakeMappingJson& identifier = product.at("externalProductIdentifierInput");
    if (!identifier.is_object() || !identifier.contains("productId") || !identifier.at("productId").is_string() ||
        identifier.at("productId").get<std::string>().empty() || !identifier.contains("productType"))
        return "externalProductIdentifierInput needs a productId and a productType.";
    static const std::set<std::string> types = {"UPC", "EAN", "ISBN"};
    if (!identifier.at("productType").is_string() || !types.contains(identifier.at("productType").get<std::string>()))
        return "The productType must be UPC, EAN or ISBN.";
    for (const auto& [member, value] : product.items()) {
        if (member != "externalProductIdentifierInput")
            return "If a GTIN value is provided for an external product, no other data under "
                   "externalProductDetails shall be provided.";
    }
    return std::nullopt;
}

std::optional<std::string> fakeMappingImagesProblem(const FakeMappingJson& product)
{
    if (!product.contains("images")) return std::nullopt;
    const FakeMappingJson& images = product.at("images");
    if (!fakeMappingIsStringList(images)) return "images must be a list of addresses.";
    if (images.size() > fakeMappingImageLimit) return "At most 24 images are allowed for an external product.";
    for (const auto& image : images) {
        if (!text::startsWith(text::lowercased(image.get<std::string>()), "https://"))
            return "Image URLs must use https.";
    }
    return std::nullopt;
}

/// Why eBay's schema refuses the product, or none when it takes it.
std::optional<std::string> fakeMappingProductProblem(const FakeMappingJson& product)
{
    static const std::set<std::string> members = {"sku",    "title",   "categoryName",
                                                  "images", "aspects", "externalProductIdentifierInput"};
    if (!product.is_object()) return "Each external product must be an object.";
    for (const auto& [member, value] : product.items()) {
        if (!members.contains(member))
            return "Field '" + member + "' is not defined by type 'ExternalProductDetailsInput'.";
    }
    if (product.contains("externalProductIdentifierInput")) return fakeMappingIdentifierProblem(product);
    if (product.contains("title")) {
        if (!product.at("title").is_string()) return "title must be a string.";
        if (text::graphemeCount(product.at("title").get<std::string>()) > fakeMappingTitleLimit)
            return "The title may hold at most 250 characters.";
    }
    if (auto problem = fakeMappingImagesProblem(product)) return problem;
    if (auto problem = fakeMappingAspectsProblem(product)) return problem;
    if (!product.contains("title") && !product.contains("images"))
        return "An external product needs a title, an image or a GTIN.";
    return std::nullopt;
}

FakeMappingJson fakeMappingPreviewJson(const FakeEbayInventoryMapping::Preview& preview)
{
    FakeMappingJson ancestors = FakeMappingJson::array();
    for (const auto& name : preview.ancestors) ancestors.push_back({{"name", name}});
    return {{"category", {{"categoryId", preview.categoryId}, {"name", preview.name}, {"ancestors", ancestors}}},
            {"mappingReferenceId", preview.mappingReferenceId}};
}

} // namespace

struct FakeEbayInventoryMapping::State {
    mutable std::mutex mutex;
    PreviewChooser chooser;
    std::vector<FakeMappingJson> products;
    std::vector<std::string> refusals;
    /// Each accepted task's previews, by task id.
    std::map<std::string, FakeMappingJson> tasks;

    ScriptedResponse start(const FakeMappingJson& variables, const RecordedRequest& request);
    ScriptedResponse task(const FakeMappingJson& variables);
};

ScriptedResponse FakeEbayInventoryMapping::State::start(const FakeMappingJson& variables,
                                                        const RecordedRequest& request)
{
    const FakeMappingJson* list = nullptr;
    if (variables.contains("input") && variables.at("input").is_object() &&
        variables.at("input").contains("externalProducts"))
        list = &variables.at("input").at("externalProducts");
    if (!list || !list->is_array() || list->empty())
        return fakeMappingGraphQLError("Variable 'input' requires a non-empty list of externalProducts.");
    std::unique_lock lock(mutex);
    for (const auto& product : *list) products.push_back(product);
    const auto refuse = [this](const std::string& description) {
        refusals.push_back(description);
        return fakeMappingRefusal(description);
    };
    if (request.header("X-EBAY-C-MARKETPLACE-ID").value_or("") != "EBAY_US")
        return refuse("The marketplace is not supported. Only EBAY_US is supported.");
    if (list->size() > fakeMappingProductLimit) return refuse("At most 10 external products are allowed per task.");
    FakeMappingJson previews = FakeMappingJson::array();
    for (const auto& product : *list) {
        if (auto problem = fakeMappingProductProblem(product)) return refuse(*problem);
    }
    const PreviewChooser choose = chooser;
    lock.unlock();
    for (const auto& product : *list) {
        if (const auto preview = choose ? choose(product) : std::nullopt) {
            previews.push_back(fakeMappingPreviewJson(*preview));
        }
    }
    lock.lock();
    const std::string id = "fake-mapping-task-" + std::to_string(tasks.size() + 1);
    tasks[id] = std::move(previews);
    return ScriptedResponse::json(FakeMappingJson{
        {"data",
         {{"startListingPreviewsCreation", {{"errors", nullptr}, {"listingPreviewsCreationTask", {{"id", id}}}}}}}}
                                      .dump());
}

ScriptedResponse FakeEbayInventoryMapping::State::task(const FakeMappingJson& variables)
{
    std::string id;
    if (variables.contains("input") && variables.at("input").is_object() && variables.at("input").contains("id") &&
        variables.at("input").at("id").is_string())
        id = variables.at("input").at("id").get<std::string>();
    std::lock_guard lock(mutex);
    const auto found = tasks.find(id);
    if (found == tasks.end()) return fakeMappingGraphQLError("Task not found: " + id);
    const FakeMappingJson result = {{"completionStatus", "COMPLETED"}, {"listingPreviews", found->second}};
    return ScriptedResponse::json(
        FakeMappingJson{{"data",
                         {{"listingPreviewsCreationTaskById",
                           {{"requestedId", id}, {"listingPreviewsCreationTask", {{"id", id}, {"result", result}}}}}}}}
            .dump());
}

FakeEbayInventoryMapping::FakeEbayInventoryMapping(FakeEbayService& ebay) : state_(std::make_shared<State>())
{
    ebay.addRoute("POST", "/graphql", [state = state_](const RecordedRequest& request) {
        const std::string authorization = request.header("Authorization").value_or("");
        if (!text::startsWith(authorization, "Bearer ") || text::isBlank(authorization.substr(7)))
            return FakeEbayService::restErrors(401, {{1001, "Invalid access token"}});
        const FakeMappingJson body = FakeMappingJson::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("query") || !body.at("query").is_string() ||
            !body.contains("variables") || !body.at("variables").is_object() || body.size() != 2)
            return fakeMappingGraphQLError("The request body must hold a query and its variables.");
        const std::string query = body.at("query").get<std::string>();
        if (text::startsWith(query, "mutation StartListingPreviewsCreation("))
            return state->start(body.at("variables"), request);
        if (text::startsWith(query, "query ListingPreviewsCreationTaskById(")) return state->task(body.at("variables"));
        return fakeMappingGraphQLError("Unknown operation.");
    });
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
