#pragma once
// Fast ID identification over chat completions: one row's item and a rough
// eBay price range, for the OpenAI and Moonshot providers. Fast ID runs in the
// economy mode pass the provider's Fast ID economy configuration.
//
//   const auto result = OpenAIVisionWorkflowCoordinator::fastIdentifyItem({
//       .imageURLs = rowPhotos, .runTypeName = runType, .contextMarkdown = context,
//       .rowNote = note, .apiKey = key, .model = model,
//       .apiConfiguration = OpenAIChatAPIConfiguration::openAIFastIDEconomy()});
//   // result.value.suggestions, result.value.rawResponseText, result.usage

#include <string>
#include <vector>

#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAITransportModels.h"

namespace quendral::OpenAIVisionWorkflowCoordinator {

/// `fastIdentifyItem`'s arguments.
struct FastIdentificationRequest {
    std::vector<Url> imageURLs{};  ///< sent in this order
    std::string runTypeName{};     ///< shown to the model; part of the prompt cache key
    std::string contextMarkdown{}; ///< the run context's instructions; part of the prompt cache key
    std::string rowNote{};
    std::string additionalContextInstructions{};
    std::string apiKey{};
    std::string model{};
    OpenAIChatAPIConfiguration apiConfiguration = OpenAIChatAPIConfiguration::openAI();
    LLMProviderConnection connection{};
};

/// The accepted answer read as Fast ID suggestions, with the answer text
/// unchanged (callers read further keys from it) and the usage of every
/// request made. Photos go with detail "auto"; an empty answer is sent again
/// unchanged. Throws missingAPIKey for a blank key (before any photo is read),
/// invalidImageData for a photo that cannot be read (before any request),
/// LLMEmptyResponseError, invalidResponse, and the chat client's errors.
LLMOperationResult<FastItemIdentificationAnalysis> fastIdentifyItem(const FastIdentificationRequest& request);

} // namespace quendral::OpenAIVisionWorkflowCoordinator
