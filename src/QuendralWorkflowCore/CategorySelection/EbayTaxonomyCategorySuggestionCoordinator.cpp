#include "QuendralWorkflowCore/CategorySelection/EbayTaxonomyCategorySuggestionCoordinator.h"

#include <algorithm>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayTaxonomyTransportModels.h"

namespace quendral::EbayTaxonomyCategorySuggestionCoordinator {

namespace {

constexpr std::size_t suggestionQueryCut = 350;
constexpr std::string_view suggestionEndpointLabel = "eBay category suggestions";

std::string normalizedSuggestionPath(const std::vector<std::string>& ancestorNames, const std::string& categoryName)
{
    if (ancestorNames.empty()) return categoryName;
    std::vector<std::string> names = ancestorNames;
    names.push_back(categoryName);
    std::erase_if(names, [](const std::string& name) { return name.empty(); });
    return text::join(names, " \\ ");
}

} // namespace

std::vector<EbayTaxonomyCategoryRecommendation> fetchSuggestions(const SuggestionRequest& request,
                                                                 const Dependencies& dependencies)
{
    const std::string query = text::trimmed(request.query);
    const std::string treeID = text::trimmed(request.categoryTreeID);
    if (query.empty() || treeID.empty()) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, "eBay Taxonomy suggestions require a query and category tree ID.");
    }
    // The tree id is one escaped path segment; "." and ".." would move the path.
    const std::string treeSegment = EbayRequestRuntimeCoordinator::requiredPathSegment(treeID,
                                                                                       "The eBay category tree ID");

    const std::string token = dependencies.resolveApplicationAccessToken(request.environment, request.appID,
                                                                         request.clientSecret);

    const auto base = Url::parse(dependencies.addresses.apiBaseURL(request.environment).string() +
                                 "/commerce/taxonomy/v1/category_tree/" + treeSegment + "/get_category_suggestions");
    if (!base)
        throw OpenAIItemIdentifierError::requestFailed(-1, "Unable to create the eBay Taxonomy suggestions URL.");
    const Url address = base->withQueryItems({{"q", text::graphemePrefix(query, suggestionQueryCut)}});

    HttpRequest httpRequest;
    httpRequest.method = "GET";
    httpRequest.url = address.string();
    httpRequest.timeout = std::chrono::seconds(60);
    httpRequest.headers = {{"Authorization", "Bearer " + token}, {"Accept", "application/json"}};
    const auto body = dependencies.performRequest(httpRequest, "eBay category suggestions request failed",
                                                  request.requestLogger);
    const auto response = EbayRequestRuntimeCoordinator::decodeResponse<EbayTaxonomyCategorySuggestionsResponse>(
        body, suggestionEndpointLabel, httpRequest);

    std::vector<EbayTaxonomyCategoryRecommendation> recommendations;
    for (std::size_t position = 0; position < response.categorySuggestions.size(); ++position) {
        const auto& suggestion = response.categorySuggestions[position];
        std::string categoryID = text::trimmed(suggestion.category.categoryId);
        if (categoryID.empty()) continue;
        std::vector<std::string> ancestorNames;
        for (auto it = suggestion.categoryTreeNodeAncestors.rbegin(); it != suggestion.categoryTreeNodeAncestors.rend();
             ++it) {
            if (it->categoryTreeNodeLevel == 0) continue;
            std::string name = text::trimmed(it->categoryName);
            if (!name.empty()) ancestorNames.push_back(std::move(name));
        }
        recommendations.push_back(
            {std::move(categoryID),
             normalizedSuggestionPath(ancestorNames, text::trimmed(suggestion.category.categoryName)),
             static_cast<int>(position) + 1});
    }
    return recommendations;
}

} // namespace quendral::EbayTaxonomyCategorySuggestionCoordinator
