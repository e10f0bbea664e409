#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorFastIdentification.h"

#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingStructuredOutputCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingVisionPromptCoordinator.h"
#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinator.h"

namespace quendral::OpenAIVisionWorkflowCoordinator {

LLMOperationResult<FastItemIdentificationAnalysis> fastIdentifyItem(const FastIdentificationRequest& request)
{
    const std::string apiKey = validatedAPIKey(request.apiKey);

    const VisionRequestProfile profile{
        .systemPrompt = std::string(ListingVisionPromptCoordinator::fastIdentificationSystemPrompt),
        .userPrompt = ListingVisionPromptCoordinator::fastIdentificationPromptSections(
                          request.runTypeName, request.contextMarkdown, request.rowNote,
                          request.additionalContextInstructions)
                          .combined(),
        .imageURLs = request.imageURLs,
        .imageIntent = VisionRequestIntent::identifyItem,
        .settings = visionOperationSettings(VisionOperation::fastIdentification),
        .promptCacheKey = PromptCacheKeyParts{.operationName = "fast-identification",
                                              .model = request.model,
                                              .runTypeName = request.runTypeName,
                                              .contextMarkdown = request.contextMarkdown},
        .contract = ListingStructuredOutputCoordinator::fastIdentificationContract(),
    };
    const OpenAIChatCompletionRequest body = assembledRequest(profile, request.model, request.apiConfiguration);

    LLMOperationResult<std::string> answer = performValidatedRequest(
        body,
        [](const std::string& text) {
            return ListingStructuredOutputCoordinator::fastIdentificationValidationError(text);
        },
        profile.settings.emptyAnswerRetryCompletionTokens,
        {.apiKey = apiKey,
         .model = request.model,
         .apiConfiguration = request.apiConfiguration,
         .connection = request.connection});

    FastItemIdentificationAnalysis analysis{
        .suggestions = LLMResponseParsingCoordinator::extractFastItemIdentificationSuggestions(answer.value),
        .rawResponseText = std::move(answer.value),
    };
    return {std::move(analysis), std::move(answer.usage)};
}

} // namespace quendral::OpenAIVisionWorkflowCoordinator
