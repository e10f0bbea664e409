#include "QuendralWorkflowCore/CategorySelection/EbayInventoryMappingCoordinator.h"

#include <algorithm>
#include <set>
#include <thread>

#include "BuildSettings.h"
#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"

namespace quendral::EbayInventoryMappingCoordinator {

const std::string_view startMutationDocument =
    "mutation StartListingPreviewsCreation($input: StartListingPreviewsCreationInput!) {\n"
    "  startListingPreviewsCreation(input: $input) {\n"
    "    errors { errorDescription }\n"
    "    listingPreviewsCreationTask {\n"
    "      id\n"
    "    }\n"
    "  }\n"
    "}";

// Lines 7 to 18 are the result selection, placed without re-indenting.
const std::string_view taskQueryDocument =
    "query ListingPreviewsCreationTaskById($input: ListingPreviewsCreationTaskByIdInput!) {\n"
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

namespace {

constexpr std::string_view mappingEndpointLabel = "eBay Inventory Mapping";
constexpr std::size_t mappingTitleCut = 250;
constexpr std::size_t mappingImageCut = 250;
constexpr std::size_t mappingImageCount = 24;
constexpr std::size_t mappingAspectTextCut = 100;
constexpr std::size_t mappingAspectCount = 50;
constexpr int mappingTaskQueries = 10;

// ---------------------------------------------------------------------------
// The answers, member by member

struct MappingGraphQLError {
    std::string message;
};
struct MappingAncestor {
    std::string name;
};
struct MappingPreviewCategory {
    std::optional<std::string> id;
    std::optional<std::string> categoryId;
    std::optional<std::string> name;
    std::vector<MappingAncestor> ancestors;
};
struct MappingListingPreview {
    std::optional<MappingPreviewCategory> category;
    std::string mappingReferenceId;
};
struct MappingTaskResult {
    std::string completionStatus;
    std::vector<MappingListingPreview> listingPreviews;
};
struct MappingTaskPayload {
    std::string id;
    std::optional<MappingTaskResult> result;
};
struct MappingMutationError {
    std::string errorDescription;
};
struct MappingMutationPayload {
    std::optional<std::vector<MappingMutationError>> errors;
    std::optional<MappingTaskPayload> listingPreviewsCreationTask;
};
struct MappingStartData {
    std::optional<MappingMutationPayload> startListingPreviewsCreation;
};
struct MappingStartResponse {
    std::optional<MappingStartData> data;
    std::optional<std::vector<MappingGraphQLError>> errors;
};
struct MappingQueryPayload {
    std::optional<std::string> requestedId;
    std::optional<MappingTaskPayload> listingPreviewsCreationTask;
};
struct MappingTaskData {
    std::optional<MappingQueryPayload> listingPreviewsCreationTaskById;
};
struct MappingTaskResponse {
    std::optional<MappingTaskData> data;
    std::optional<std::vector<MappingGraphQLError>> errors;
};

void from_json(const Json& json, MappingGraphQLError& value)
{
    value.message = JsonReader(json).required<std::string>("message");
}
void from_json(const Json& json, MappingAncestor& value)
{
    value.name = JsonReader(json).required<std::string>("name");
}
void from_json(const Json& json, MappingPreviewCategory& value)
{
    const JsonReader r(json);
    value.id = r.optional<std::string>("id");
    value.categoryId = r.optional<std::string>("categoryId");
    value.name = r.optional<std::string>("name");
    value.ancestors = r.value<std::vector<MappingAncestor>>("ancestors", {});
}
void from_json(const Json& json, MappingListingPreview& value)
{
    const JsonReader r(json);
    value.category = r.optional<MappingPreviewCategory>("category");
    value.mappingReferenceId = r.value<std::string>("mappingReferenceId", "");
}
void from_json(const Json& json, MappingTaskResult& value)
{
    const JsonReader r(json);
    value.completionStatus = r.required<std::string>("completionStatus");
    value.listingPreviews = r.value<std::vector<MappingListingPreview>>("listingPreviews", {});
}
void from_json(const Json& json, MappingTaskPayload& value)
{
    const JsonReader r(json);
    value.id = r.required<std::string>("id");
    value.result = r.optional<MappingTaskResult>("result");
}
void from_json(const Json& json, MappingMutationError& value)
{
    value.errorDescription = JsonReader(json).required<std::string>("errorDescription");
}
void from_json(const Json& json, MappingMutationPayload& value)
{
    const JsonReader r(json);
    value.errors = r.optional<std::vector<MappingMutationError>>("errors");
    value.listingPreviewsCreationTask = r.optional<MappingTaskPayload>("listingPreviewsCreationTask");
}
void from_json(const Json& json, MappingStartData& value)
{
    value.startListingPreviewsCreation = JsonReader(json).optional<MappingMutationPayload>(
        "startListingPreviewsCreation");
}
void from_json(const Json& json, MappingStartResponse& value)
{
    const JsonReader r(json);
    value.data = r.optional<MappingStartData>("data");
    value.errors = r.optional<std::vector<MappingGraphQLError>>("errors");
}
void from_json(const Json& json, MappingQueryPayload& value)
{
    const JsonReader r(json);
    value.requestedId = r.optional<std::string>("requestedId");
    value.listingPreviewsCreationTask = r.optional<MappingTaskPayload>("listingPreviewsCreationTask");
}
void from_json(const Json& json, MappingTaskData& value)
{
    value.listingPreviewsCreationTaskById = JsonReader(json).optional<MappingQueryPayload>(
        "listingPreviewsCreationTaskById");
}
void from_json(const Json& json, MappingTaskResponse& value)
{
    const JsonReader r(json);
    value.data = r.optional<MappingTaskData>("data");
    value.errors = r.optional<std::vector<MappingGraphQLError>>("errors");
}

/// Sends the request and decodes its answer.
template <class Answer>
Answer mappingAnswer(const HttpRequest& request, const std::string& errorPrefix, const EbayRequestLogger& logger,
                     const Dependencies& dependencies)
{
    const auto body = dependencies.performRequest(request, errorPrefix, logger);
    return EbayRequestRuntimeCoordinator::decodeResponse<Answer>(body, mappingEndpointLabel, request);
}

// ---------------------------------------------------------------------------
// Helpers

std::string cutMappingText(std::string_view text, std::size_t characters)
{
    return text::graphemePrefix(text::trimmed(text), characters);
}

// The code family a type names, alone or with the variant its length or form
// gives ("UPC-A", "EAN-13", "ISBN13", "ISBN 10"). A type that names another
// kind, or two ("UPC/EAN", "ISBN (EAN-13)"), names none: eBay would read the
// code as a kind nobody gave, and the preview goes without it instead.
std::optional<std::string> normalizedGTINType(std::string_view identifierType)
{
    const std::string type = text::uppercased(text::trimmed(identifierType));
    for (std::string_view family : {"UPC", "EAN", "ISBN"}) {
        if (!text::startsWith(type, family)) continue;
        std::string_view variant = std::string_view(type).substr(family.size());
        if (!variant.empty() && (variant.front() == '-' || variant.front() == ' ')) variant.remove_prefix(1);
        const bool formLetter = variant == "A" || variant == "E";
        const bool length = !variant.empty() &&
                            std::all_of(variant.begin(), variant.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (type.size() == family.size() || formLetter || length) return std::string(family);
    }
    return std::nullopt;
}

std::vector<std::string> uniqueMappingStrings(const std::vector<std::string>& values)
{
    std::vector<std::string> kept;
    std::set<std::string> seen;
    for (const auto& value : values) {
        if (seen.insert(text::lowercased(value)).second) kept.push_back(value);
    }
    return kept;
}

std::optional<std::string> graphQLErrorMessage(const std::optional<std::vector<MappingGraphQLError>>& errors)
{
    if (!errors) return std::nullopt;
    std::vector<std::string> messages;
    for (const auto& error : *errors) {
        std::string message = text::trimmed(error.message);
        if (!message.empty()) messages.push_back(std::move(message));
    }
    if (messages.empty()) return std::nullopt;
    return text::join(messages, " ");
}

bool isTransientMissingTaskMessage(std::string_view message)
{
    const std::string lowered = text::lowercased(message);
    return text::contains(lowered, "not found") || text::contains(lowered, "does not exist") ||
           text::contains(lowered, "not yet available");
}

std::optional<EbayInventoryMappingRecommendation> recommendationFrom(const MappingTaskResult& result)
{
    if (result.completionStatus != "COMPLETED" && result.completionStatus != "COMPLETED_WITH_ERROR")
        return std::nullopt;
    if (result.listingPreviews.empty()) return std::nullopt;
    const MappingListingPreview& preview = result.listingPreviews.front();
    if (!preview.category) return std::nullopt;
    const MappingPreviewCategory& category = *preview.category;
    std::string categoryID = text::trimmed(category.categoryId.value_or(category.id.value_or("")));
    if (categoryID.empty()) return std::nullopt;

    std::vector<std::string> names;
    for (auto it = category.ancestors.rbegin(); it != category.ancestors.rend(); ++it) {
        std::string name = text::trimmed(it->name);
        if (!name.empty()) names.push_back(std::move(name));
    }
    if (std::string own = text::trimmed(category.name.value_or("")); !own.empty()) names.push_back(std::move(own));
    return EbayInventoryMappingRecommendation{
        std::move(categoryID), text::join(names, "\\"), text::trimmed(preview.mappingReferenceId), "", {}};
}

HttpRequest graphQLRequest(std::string_view document, Json variables, const GraphQLTarget& target)
{
    const Json body = {{"query", std::string(document)}, {"variables", std::move(variables)}};
    HttpRequest request;
    request.method = "POST";
    request.url = Url::compose(target.baseURL, {"graphql"}).string();
    request.timeout = std::chrono::seconds(60);
    request.headers = {{"Authorization", "Bearer " + target.accessToken},
                       {"Accept", "application/json"},
                       {"Content-Type", "application/json"},
                       {"X-EBAY-C-MARKETPLACE-ID", target.marketplaceID}};
    request.setBody(body.dump(-1, ' ', false, Json::error_handler_t::replace));
    return request;
}

void throwIfMappingCancelled(const FetchRequest& request)
{
    if (request.cancellation) request.cancellation->throwIfCancelled();
}

void mappingSleep(const FetchRequest& request, const Dependencies& dependencies, std::chrono::seconds duration)
{
    if (dependencies.sleep) {
        dependencies.sleep(duration);
    } else if (request.cancellation) {
        cancellableSleep(duration, *request.cancellation);
    } else {
        std::this_thread::sleep_for(duration);
    }
}

} // namespace

std::string requiredScope()
{
    return apiBaseURL(EbayEnvironment::production).string() + "/oauth/api_scope/sell.inventory.mapping";
}

Url graphQLBaseURL(EbayEnvironment environment)
{
    static const Url production = *Url::parse(build_settings::ebayProductionGraphQLBaseUrl);
    static const Url sandbox = *Url::parse(build_settings::ebaySandboxGraphQLBaseUrl);
    return environment == EbayEnvironment::sandbox ? sandbox : production;
}

bool hasRequiredScope(std::string_view scopes)
{
    const std::string wanted = requiredScope();
    std::string piece;
    for (char32_t c : text::codePoints(scopes)) {
        if (text::isWhitespace(c)) {
            if (!piece.empty() && text::equalsCaseInsensitive(piece, wanted)) return true;
            piece.clear();
        } else {
            piece += text::fromCodePoint(c);
        }
    }
    return !piece.empty() && text::equalsCaseInsensitive(piece, wanted);
}

bool shouldAttemptRequest(std::string_view scopes)
{
    const std::string trimmed = text::trimmed(scopes);
    return trimmed.empty() || hasRequiredScope(trimmed);
}

Json externalProductInput(const Request& request)
{
    // eBay's schema: "If a GTIN value is provided for an external product, no
    // other data under externalProductDetails shall be provided". A product
    // code goes alone; the identifier-free retry sends the rest.
    const std::string value = text::trimmed(request.identifierValue);
    if (const auto type = normalizedGTINType(request.identifierType); type && !value.empty()) {
        return {{"externalProductIdentifierInput", {{"productId", value}, {"productType", *type}}}};
    }

    Json product = Json::object();
    if (std::string title = cutMappingText(request.title, mappingTitleCut); !title.empty()) product["title"] = title;

    // eBay's schema takes an image only as "a valid URL that uses 'https'"
    // and refuses the whole request for one that is no URL; an address the
    // cut leaves unreadable is left out the same way.
    std::vector<std::string> images;
    for (const auto& address : request.imageURLs) {
        std::string cut = text::graphemePrefix(text::trimmed(address), mappingImageCut);
        const auto url = Url::parse(cut);
        if (url && url->scheme() == "https" && !url->host().empty()) images.push_back(std::move(cut));
    }
    images = uniqueMappingStrings(images);
    if (images.size() > mappingImageCount) images.resize(mappingImageCount);
    if (!images.empty()) product["images"] = images;

    // eBay's ExternalProductDetailsInput wants a category name beside aspects;
    // without one the aspects are left out rather than cost the preview.
    const std::string categoryName = text::trimmed(request.categoryName);
    std::vector<std::pair<std::string, std::string>> aspects;
    for (const auto& [name, aspectValue] :
         categoryName.empty() ? std::map<std::string, std::string>{} : request.aspectValuesByName) {
        std::string cutName = cutMappingText(name, mappingAspectTextCut);
        std::string cutValue = cutMappingText(aspectValue, mappingAspectTextCut);
        if (!cutName.empty() && !cutValue.empty()) aspects.emplace_back(std::move(cutName), std::move(cutValue));
    }
    // Names equal ignoring case go by exact name, then value, so equal items send equal bodies.
    std::stable_sort(aspects.begin(), aspects.end(), [](const auto& first, const auto& second) {
        if (first.first != second.first) return first.first < second.first;
        return first.second < second.second;
    });
    text::sortLocalizedCaseInsensitive(aspects, [](const auto& pair) { return pair.first; });
    if (aspects.size() > mappingAspectCount) aspects.resize(mappingAspectCount);
    if (!aspects.empty()) {
        Json list = Json::array();
        for (const auto& [name, aspectValue] : aspects) list.push_back({{"name", name}, {"values", {aspectValue}}});
        product["aspects"] = std::move(list);
    }
    if (!categoryName.empty()) product["categoryName"] = categoryName;

    if (!product.contains("title") && !product.contains("images")) {
        throw OpenAIItemIdentifierError::requestFailed(-1, "eBay Inventory Mapping requires a title, image, or GTIN.");
    }
    return product;
}

HttpRequest startRequest(const Json& product, const GraphQLTarget& target)
{
    return graphQLRequest(startMutationDocument, {{"input", {{"externalProducts", Json::array({product})}}}}, target);
}

HttpRequest taskRequest(const std::string& taskID, const GraphQLTarget& target)
{
    return graphQLRequest(taskQueryDocument, {{"input", {{"id", taskID}}}}, target);
}

std::optional<EbayInventoryMappingRecommendation> fetchRecommendation(const FetchRequest& request,
                                                                      const Dependencies& dependencies)
{
    const std::string marketplaceID = text::uppercased(text::trimmed(request.item.marketplaceID));
    if (marketplaceID != "EBAY_US") return std::nullopt;
    if (!shouldAttemptRequest(request.scopes)) return std::nullopt;
    const Json product = externalProductInput(request.item);

    const std::string token = dependencies.resolveUserAccessToken({.environment = request.environment,
                                                                   .appID = request.appID,
                                                                   .clientSecret = request.clientSecret,
                                                                   .accessToken = request.accessToken,
                                                                   .refreshToken = request.refreshToken,
                                                                   .scopes = request.scopes});
    const GraphQLTarget target{request.graphQLBaseURL.isEmpty() ? graphQLBaseURL(request.environment)
                                                                : request.graphQLBaseURL,
                               marketplaceID, token};
    const EbayRequestLogger& logger = request.requestLogger;

    const auto start = mappingAnswer<MappingStartResponse>(
        startRequest(product, target), "eBay Inventory Mapping start request failed", logger, dependencies);
    const MappingMutationPayload* payload = start.data && start.data->startListingPreviewsCreation
                                                ? &*start.data->startListingPreviewsCreation
                                                : nullptr;
    if (payload && payload->errors && !payload->errors->empty()) {
        std::vector<std::string> descriptions;
        for (const auto& error : *payload->errors) descriptions.push_back(error.errorDescription);
        throw OpenAIItemIdentifierError::requestFailed(-1, text::join(descriptions, " "));
    }
    if (!payload || !payload->listingPreviewsCreationTask || payload->listingPreviewsCreationTask->id.empty()) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, graphQLErrorMessage(start.errors).value_or("eBay Inventory Mapping did not return a task ID."));
    }
    const MappingTaskPayload& started = *payload->listingPreviewsCreationTask;
    if (started.result) {
        if (auto found = recommendationFrom(*started.result)) return found;
    }

    throwIfMappingCancelled(request);
    mappingSleep(request, dependencies, std::chrono::seconds(1));
    for (int attempt = 1;; ++attempt) {
        const auto answer = mappingAnswer<MappingTaskResponse>(
            taskRequest(started.id, target), "eBay Inventory Mapping task request failed", logger, dependencies);
        std::optional<MappingTaskPayload> task;
        if (answer.data && answer.data->listingPreviewsCreationTaskById &&
            answer.data->listingPreviewsCreationTaskById->listingPreviewsCreationTask) {
            task = answer.data->listingPreviewsCreationTaskById->listingPreviewsCreationTask;
        } else if (const auto message = graphQLErrorMessage(answer.errors);
                   message && !isTransientMissingTaskMessage(*message)) {
            throw OpenAIItemIdentifierError::requestFailed(-1, *message);
        }
        if (task && task->result) {
            if (auto found = recommendationFrom(*task->result)) return found;
            const std::string& status = task->result->completionStatus;
            if (status == "FAILED" || status == "COMPLETED_WITH_ERROR") return std::nullopt;
        }
        if (attempt == mappingTaskQueries) return std::nullopt;
        throwIfMappingCancelled(request);
        mappingSleep(request, dependencies, std::chrono::seconds(attempt < 3 ? 1 : 2));
    }
}

} // namespace quendral::EbayInventoryMappingCoordinator
