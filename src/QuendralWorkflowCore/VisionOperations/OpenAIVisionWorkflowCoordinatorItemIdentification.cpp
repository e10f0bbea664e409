#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorItemIdentification.h"

#include "QuendralWorkflowCore/LLMPrompts/ListingStructuredOutputCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingVisionPromptCoordinator.h"
#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinator.h"

namespace quendral::OpenAIVisionWorkflowCoordinator {

LLMOperationResult<std::string> identifyItem(const ItemIdentificationRequest& request)
{
    const std::string apiKey = validatedAPIKey(request.apiKey);

    const VisionRequestProfile profile{
        .systemPrompt = std::string(ListingVisionPromptCoordinator::itemIdentificationSystemPrompt),
        .userPrompt = ListingVisionPromptCoordinator::itemIdentificationPromptSections(
                          request.runTypeName, request.contextMarkdown, request.rowNote,
                          request.additionalContextInstructions, request.knownFieldValuesByFieldName)
                          .combined(),
        .imageURLs = request.imageURLs,
        .imageIntent = VisionRequestIntent::identifyItem,
        .settings = visionOperationSettings(VisionOperation::itemIdentification),
        .promptCacheKey = PromptCacheKeyParts{.operationName = "item-identification",
                                              .model = request.model,
                                              .runTypeName = request.runTypeName,
                                              .contextMarkdown = request.contextMarkdown},
        .contract = ListingStructuredOutputCoordinator::itemIdentificationContract(),
    };
    const OpenAIChatCompletionRequest body = assembledRequest(profile, request.model, request.apiConfiguration);

    return performValidatedRequest(body,
                                   [](const std::string& text) {
                                       return ListingStructuredOutputCoordinator::itemIdentificationValidationError(
                                           text);
                                   },
                                   profile.settings.emptyAnswerRetryCompletionTokens,
                                   {.apiKey = apiKey,
                                    .model = request.model,
                                    .apiConfiguration = request.apiConfiguration,
                                    .connection = request.connection});
}

} // namespace quendral::OpenAIVisionWorkflowCoordinator
