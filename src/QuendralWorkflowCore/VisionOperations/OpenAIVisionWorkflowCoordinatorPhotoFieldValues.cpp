#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorPhotoFieldValues.h"

#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingStructuredOutputCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingVisionPromptCoordinator.h"
#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinator.h"

namespace quendral::OpenAIVisionWorkflowCoordinator {

LLMOperationResult<std::map<std::string, std::string>> inferFieldValuesFromImages(
    const PhotoFieldValuesRequest& request)
{
    const std::string apiKey = validatedAPIKey(request.apiKey);
    // One cleaned list for the prompt, the contract, the validator and the parser.
    const std::vector<std::string> fieldNames = EbayCategoryCandidateCoordinator::deduplicatedSortedStringsMatchingCase(
        request.targetFieldNames);
    if (fieldNames.empty()) return {{}, std::nullopt};

    const VisionRequestProfile profile{
        .systemPrompt = std::string(ListingVisionPromptCoordinator::fieldValueExtractionSystemPrompt),
        .userPrompt = ListingVisionPromptCoordinator::fieldValueExtractionPrompt(
            request.itemNameHint, request.searchTermHint, request.titleHint, request.additionalContextInstructions,
            fieldNames, request.lockedFieldValuesByFieldName, request.conditionMetadata, request.dominantConditionHint),
        .imageURLs = request.imageURLs,
        .imageIntent = VisionRequestIntent::fieldValueExtraction,
        .settings = visionOperationSettings(VisionOperation::fieldValueExtraction),
        .contract = ListingStructuredOutputCoordinator::fieldValueExtractionContract(fieldNames),
    };
    const OpenAIChatCompletionRequest body = assembledRequest(profile, request.model, request.apiConfiguration);

    LLMOperationResult<std::string> answer = performValidatedRequest(
        body,
        [&fieldNames](const std::string& text) {
            return ListingStructuredOutputCoordinator::fieldValuesValidationError(text, fieldNames);
        },
        profile.settings.emptyAnswerRetryCompletionTokens,
        {.apiKey = apiKey,
         .model = request.model,
         .apiConfiguration = request.apiConfiguration,
         .connection = request.connection});

    return {LLMResponseParsingCoordinator::extractedFieldValues(answer.value, fieldNames), std::move(answer.usage)};
}

} // namespace quendral::OpenAIVisionWorkflowCoordinator
