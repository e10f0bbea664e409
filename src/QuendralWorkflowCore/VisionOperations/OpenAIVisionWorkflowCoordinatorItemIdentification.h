#pragma once
// Item identification over chat completions: the standard identification step
// of a Draft Builder row, for the OpenAI and Moonshot providers.
//
//   const auto answer = OpenAIVisionWorkflowCoordinator::identifyItem({
//       .imageURLs = rowPhotos, .runTypeName = runType, .contextMarkdown = context,
//       .rowNote = note, .apiKey = key, .model = "gpt-5.6-terra",
//       .apiConfiguration = OpenAIChatAPIConfiguration::openAI()});
//   const ItemRunSuggestions suggestions = LLMResponseParsingCoordinator::extractSuggestions(answer.value);

#include <map>
#include <string>
#include <vector>

#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAITransportModels.h"

namespace quendral::OpenAIVisionWorkflowCoordinator {

/// `identifyItem`'s arguments.
struct ItemIdentificationRequest {
    std::vector<Url> imageURLs{};  ///< sent in this order
    std::string runTypeName{};     ///< shown to the model; part of the prompt cache key
    std::string contextMarkdown{}; ///< the run context's instructions; part of the prompt cache key
    std::string rowNote{};
    std::string additionalContextInstructions{};
    std::map<std::string, std::string> knownFieldValuesByFieldName{};
    std::string apiKey{};
    std::string model{};
    OpenAIChatAPIConfiguration apiConfiguration = OpenAIChatAPIConfiguration::openAI();
    LLMProviderConnection connection{};
};

/// The identification answer text exactly as the model wrote it (any prose
/// around the JSON object included), once it holds the thirteen identification
/// keys with a non-empty item name, a known identifier type and a known
/// confidence; with the usage of every request made. Photos go with detail
/// "auto"; an empty answer is sent again with at least 16000 completion tokens.
/// Throws missingAPIKey for a blank key (before any photo is read),
/// invalidImageData for a photo that cannot be read (before any request),
/// LLMEmptyResponseError, invalidResponse, and the chat client's errors.
LLMOperationResult<std::string> identifyItem(const ItemIdentificationRequest& request);

} // namespace quendral::OpenAIVisionWorkflowCoordinator
