#pragma once
// eBay's Taxonomy category suggestions for an item's search text, as ranked
// recommendations with readable paths ("Clothing \ Tops \ T-Shirts"). Uses the
// application token, so it works without a connected seller account.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryRecommendationModels.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"

namespace quendral::EbayTaxonomyCategorySuggestionCoordinator {

/// The effects the application fills in: the application token and the shared
/// eBay request runner (retries, logging, error wording).
struct Dependencies {
    std::function<std::string(EbayEnvironment environment, const std::string& appID, const std::string& clientSecret)>
        resolveApplicationAccessToken;
    /// The request runner (EbayRequestRuntimeCoordinator::makePerformRequest).
    EbayPerformRequest performRequest;
    EbayServiceAddresses addresses{};
};

struct SuggestionRequest {
    /// The item's search text; the first 350 characters are sent.
    std::string query{};
    std::string categoryTreeID{};
    EbayEnvironment environment = EbayEnvironment::production;
    std::string appID{};
    std::string clientSecret{};
    EbayRequestLogger requestLogger{};
};

/// eBay's suggestions in eBay's order, ranked by their position (suggestions
/// without an id are skipped and leave a gap). Throws
/// OpenAIItemIdentifierError::requestFailed(-1, ...) for a blank query or tree
/// id, or a tree id that cannot stand in a path ("." or "..") before any token
/// is fetched; token and runner errors pass through, and an answer that does
/// not decode is the runner's decode failure.
std::vector<EbayTaxonomyCategoryRecommendation> fetchSuggestions(const SuggestionRequest& request,
                                                                 const Dependencies& dependencies);

} // namespace quendral::EbayTaxonomyCategorySuggestionCoordinator
