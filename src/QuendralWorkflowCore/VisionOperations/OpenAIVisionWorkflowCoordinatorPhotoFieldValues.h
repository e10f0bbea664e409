#pragma once
// Photo field values over chat completions: a category's item specifics as
// they can be read from the item's photos (OpenAI and Moonshot). Used by the
// field-value resolution of Draft Builder runs and by Fill Blank Specifics.

#include <map>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAITransportModels.h"

namespace quendral::OpenAIVisionWorkflowCoordinator {

/// `inferFieldValuesFromImages`'s arguments.
struct PhotoFieldValuesRequest {
    std::vector<Url> imageURLs{}; ///< sent in this order
    std::string itemNameHint{};
    std::string searchTermHint{};
    std::string titleHint{};
    std::string additionalContextInstructions{};
    /// Trimmed, blanks and repeats dropped and sorted before use.
    std::vector<std::string> targetFieldNames{};
    /// Values already set that the model is told to keep.
    std::map<std::string, std::string> lockedFieldValuesByFieldName{};
    std::vector<EbayCategoryConditionMetadata> conditionMetadata{};
    std::string dominantConditionHint{};
    std::string apiKey{};
    std::string model{};
    OpenAIChatAPIConfiguration apiConfiguration = OpenAIChatAPIConfiguration::openAI();
    LLMProviderConnection connection{};
};

/// One text value per requested field, by its cleaned name, with the usage of
/// every request made. An answer is accepted only with a text for every
/// requested field; names outside the list are dropped. With nothing left to
/// ask after cleaning, returns an empty map and no usage without reading a
/// photo or sending anything. Photos go with detail "high"; no prompt cache
/// key. Throws missingAPIKey for a blank key (even with nothing to ask),
/// invalidImageData for a photo that cannot be read (before any request),
/// LLMEmptyResponseError, invalidResponse, and the chat client's errors.
LLMOperationResult<std::map<std::string, std::string>> inferFieldValuesFromImages(
    const PhotoFieldValuesRequest& request);

} // namespace quendral::OpenAIVisionWorkflowCoordinator
