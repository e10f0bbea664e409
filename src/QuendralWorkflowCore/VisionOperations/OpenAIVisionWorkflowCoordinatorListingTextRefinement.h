#pragma once
// Listing text refinement over chat completions: the final title, comparison
// search term, catalog search term and seller-voiced description of an item
// whose identity, category and field values are settled (OpenAI and
// Moonshot). Text only.

#include <map>
#include <string>

#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAITransportModels.h"

namespace quendral::OpenAIVisionWorkflowCoordinator {

/// The longest title the prompt asks for, in characters (eBay's limit).
inline constexpr int listingTextRefinementTitleCharacterLimit = 80;

/// `refineEbayListingText`'s arguments.
struct ListingTextRefinementRequest {
    std::string categoryPath{};
    std::string categoryID{};
    std::string categoryPolicyMarkdown{}; ///< the category's listing instructions
    std::string itemName{};
    std::string currentTitle{};
    std::string currentSearchTerm{};
    std::string currentCatalogSearchTerm{};
    std::string currentDescription{};
    std::string descriptionInstructions{};
    std::map<std::string, std::string> fieldValuesByName{}; ///< the verified field values
    std::string apiKey{};
    std::string model{};
    OpenAIChatAPIConfiguration apiConfiguration = OpenAIChatAPIConfiguration::openAI();
    LLMProviderConnection connection{};
};

/// The four texts, each trimmed, with the usage of every request made. An
/// answer is accepted only with all four keys as texts and a description that
/// passes the listing text quality check; a rejected description is re-asked
/// once naming the reason. No photos, no prompt cache key. Throws
/// missingAPIKey for a blank key, LLMEmptyResponseError, invalidResponse, and
/// the chat client's errors.
LLMOperationResult<EbayListingTextRefinement> refineEbayListingText(const ListingTextRefinementRequest& request);

} // namespace quendral::OpenAIVisionWorkflowCoordinator
