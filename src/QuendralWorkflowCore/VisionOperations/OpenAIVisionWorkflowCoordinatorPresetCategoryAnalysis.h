#pragma once
// Preset-category combined vision over chat completions: for a run whose
// preset fixes the eBay category, one request both identifies the item and
// fills the category's listing fields from the same photos (OpenAI and
// Moonshot). When it fails, the row falls back to plain item identification.

#include <map>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAITransportModels.h"

namespace quendral::OpenAIVisionWorkflowCoordinator {

/// `analyzePresetCategoryItem`'s arguments.
struct PresetCategoryAnalysisRequest {
    std::vector<Url> imageURLs{};  ///< sent in this order
    std::string runTypeName{};     ///< shown to the model; part of the prompt cache key
    std::string contextMarkdown{}; ///< the run context's instructions; part of the prompt cache key
    std::string rowNote{};
    std::string additionalContextInstructions{};
    std::map<std::string, std::string> knownFieldValuesByFieldName{};
    std::string presetCategoryPath{};
    std::string presetCategoryID{}; ///< also the last component of the prompt cache key
    /// Trimmed, blanks and repeats dropped and sorted before use; an empty
    /// list still sends the request.
    std::vector<std::string> targetFieldNames{};
    std::vector<EbayCategoryConditionMetadata> conditionMetadata{};
    std::string apiKey{};
    std::string model{};
    OpenAIChatAPIConfiguration apiConfiguration = OpenAIChatAPIConfiguration::openAI();
    LLMProviderConnection connection{};
};

/// The identification and the values of the requested fields (only names of
/// the cleaned list), with the accepted answer text and the usage of every
/// request made. Photos go with detail "high"; an empty answer is sent again
/// unchanged; an answer is accepted only with an identification object that
/// passes the identification checks and a text for every requested field.
/// Throws missingAPIKey for a blank key (before any photo is read),
/// invalidImageData for a photo that cannot be read (before any request),
/// LLMEmptyResponseError, invalidResponse, and the chat client's errors.
LLMOperationResult<PresetCategoryVisionAnalysis> analyzePresetCategoryItem(
    const PresetCategoryAnalysisRequest& request);

} // namespace quendral::OpenAIVisionWorkflowCoordinator
