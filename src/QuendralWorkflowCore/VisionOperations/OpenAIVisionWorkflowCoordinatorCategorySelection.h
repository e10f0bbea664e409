#pragma once
// Category selection over chat completions: the model picks one eBay category
// for an identified item from the prepared candidate paths (OpenAI and
// Moonshot). Text only: the item is described by its identification, its
// market evidence and eBay's own recommendations. Runs in the Fast ID economy
// mode pass the provider's Fast ID economy configuration.

#include <map>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategorySelectionPromptCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAITransportModels.h"

namespace quendral::OpenAIVisionWorkflowCoordinator {

/// `selectEbayCategory`'s arguments.
struct CategorySelectionRequest {
    ItemRunSuggestions suggestions{};
    EbayBrowseMarketSnapshot marketSnapshot{};
    std::vector<EbayCategoryOption> availableCategories{}; ///< the local list of selectable categories
    /// The same list prepared once for a run; used instead of
    /// `availableCategories` when set, so no call prepares it again.
    const EbayCategoryCandidateIndex* preparedCategories = nullptr;
    EbayCategoryRecommendationContext recommendationContext{};
    std::string additionalContextInstructions{};
    std::map<std::string, std::string> knownFieldValuesByFieldName{};
    std::string apiKey{};
    std::string model{};
    OpenAIChatAPIConfiguration apiConfiguration = OpenAIChatAPIConfiguration::openAI();
    LLMProviderConnection connection{};
};

/// The chosen category, resolved against the prepared candidates (with the
/// resolver's fallbacks), and the usage of every request made. An answer is
/// accepted only when its path is one of the candidates. No photos, no prompt
/// cache key. Throws missingAPIKey for a blank key (before anything else),
/// requestFailed (-1) "Local eBay category list is empty." or "No valid eBay
/// category candidates were generated." before any request,
/// LLMEmptyResponseError, invalidResponse, and the chat client's errors.
LLMOperationResult<EbayCategorySelection> selectEbayCategory(const CategorySelectionRequest& request);

} // namespace quendral::OpenAIVisionWorkflowCoordinator
