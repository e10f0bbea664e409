#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyCoordinator.h"

#include <unordered_map>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayTaxonomyTransportModels.h"

namespace quendral::EbayCategoryHierarchyCoordinator {

namespace {

constexpr std::string_view hierarchyPathSeparator = " \\ ";

std::string trimmedMarketplaceForHierarchy(const Request& request)
{
    std::string marketplaceID = text::trimmed(request.marketplaceID);
    if (marketplaceID.empty()) throw OpenAIItemIdentifierError::requestFailed(-1, "eBay marketplace ID is missing.");
    return marketplaceID;
}

HttpRequest taxonomyGetRequest(const Url& address, const std::string& token)
{
    HttpRequest request;
    request.method = "GET";
    request.url = address.string();
    request.timeout = std::chrono::seconds(60);
    request.headers = {{"Authorization", "Bearer " + token}};
    return request;
}

std::string defaultTreeID(const std::string& marketplaceID, const std::string& token, const Request& request,
                          const Dependencies& dependencies)
{
    const Url address = Url::compose(dependencies.addresses.apiBaseURL(request.environment),
                                     {"commerce", "taxonomy", "v1", "get_default_category_tree_id"},
                                     {{"marketplace_id", marketplaceID}});
    const HttpRequest treeIDRequest = taxonomyGetRequest(address, token);
    const auto body = dependencies.performRequest(treeIDRequest, "eBay default category tree request failed",
                                                  request.requestLogger);
    return EbayRequestRuntimeCoordinator::decodeResponse<EbayTaxonomyDefaultCategoryTreeResponse>(
               body, "eBay default category tree", treeIDRequest)
        .categoryTreeId;
}

// The depth of a decoded tree is capped, so this walk cannot exhaust the stack.
void appendLeafCategories(const EbayTaxonomyCategoryTreeNode& node, std::vector<std::string>& segments,
                          std::vector<EbayCategoryOption>& leaves)
{
    bool pushed = false;
    if (node.category) {
        if (std::string name = text::trimmed(node.category->categoryName); !name.empty()) {
            segments.push_back(std::move(name));
            pushed = true;
        }
    }
    const bool hasChildren = node.childCategoryTreeNodes && !node.childCategoryTreeNodes->empty();
    const bool isLeaf = node.leafCategoryTreeNode.value_or(!hasChildren);
    if (isLeaf) {
        std::string id = node.category ? text::trimmed(node.category->categoryId) : std::string();
        if (!segments.empty() && !id.empty())
            leaves.push_back({std::move(id), text::join(segments, hierarchyPathSeparator)});
    } else if (hasChildren) {
        for (const auto& child : *node.childCategoryTreeNodes) appendLeafCategories(child, segments, leaves);
    }
    if (pushed) segments.pop_back();
}

} // namespace

std::vector<EbayCategoryOption> uniqueSortedByPath(std::vector<EbayCategoryOption> options)
{
    std::unordered_map<std::string, std::size_t> indexByPath;
    indexByPath.reserve(options.size());
    std::vector<EbayCategoryOption> unique;
    unique.reserve(options.size());
    for (auto& option : options) {
        const auto [found, inserted] = indexByPath.try_emplace(option.categoryPath, unique.size());
        if (inserted) {
            unique.push_back(std::move(option));
        } else if (unique[found->second].categoryID.empty() && !option.categoryID.empty()) {
            unique[found->second] = std::move(option);
        }
    }
    text::sortLocalizedCaseInsensitive(unique, [](const EbayCategoryOption& option) { return option.categoryPath; });
    return unique;
}

std::vector<EbayCategoryOption> leafCategories(const EbayTaxonomyCategoryTreeResponse& tree)
{
    std::vector<EbayCategoryOption> leaves;
    std::vector<std::string> segments;
    if (tree.rootCategoryNode.childCategoryTreeNodes) {
        for (const auto& child : *tree.rootCategoryNode.childCategoryTreeNodes)
            appendLeafCategories(child, segments, leaves);
    }
    return uniqueSortedByPath(std::move(leaves));
}

std::string fetchDefaultCategoryTreeID(const Request& request, const Dependencies& dependencies)
{
    const std::string marketplaceID = trimmedMarketplaceForHierarchy(request);
    const std::string token = dependencies.resolveUserAccessToken(request.environment, request.credentials);
    return text::trimmed(defaultTreeID(marketplaceID, token, request, dependencies));
}

EbayCategoryHierarchySnapshot fetchHierarchy(const Request& request, const Dependencies& dependencies)
{
    const std::string marketplaceID = trimmedMarketplaceForHierarchy(request);
    const std::string token = dependencies.resolveUserAccessToken(request.environment, request.credentials);
    const std::string treeID = defaultTreeID(marketplaceID, token, request, dependencies);

    // The id goes into the path as eBay gave it, escaped as one segment.
    const std::string segment = EbayRequestRuntimeCoordinator::requiredPathSegment(treeID, "The eBay category tree ID");
    const auto address = Url::parse(dependencies.addresses.apiBaseURL(request.environment).string() +
                                    "/commerce/taxonomy/v1/category_tree/" + segment);
    if (!address) throw OpenAIItemIdentifierError::requestFailed(-1, "Unable to create the eBay category tree URL.");
    HttpRequest treeRequest = taxonomyGetRequest(*address, token);
    treeRequest.headers.emplace_back("Accept-Encoding", "gzip");
    const auto body = dependencies.performRequest(treeRequest, "eBay category tree request failed",
                                                  request.requestLogger);
    const auto tree = EbayRequestRuntimeCoordinator::decodeResponse<EbayTaxonomyCategoryTreeResponse>(
        body, "eBay category tree", treeRequest);

    return EbayCategoryHierarchySnapshot{marketplaceID, tree.categoryTreeId, tree.categoryTreeVersion,
                                         leafCategories(tree)};
}

} // namespace quendral::EbayCategoryHierarchyCoordinator
