#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorCategorySelection.h"

#include "QuendralWorkflowCore/LLMPrompts/ListingStructuredOutputCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingVisionPromptCoordinator.h"
#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinator.h"

namespace quendral::OpenAIVisionWorkflowCoordinator {

LLMOperationResult<EbayCategorySelection> selectEbayCategory(const CategorySelectionRequest& request)
{
    const std::string apiKey = validatedAPIKey(request.apiKey);
    const EbayCategorySelectionPromptCoordinator::SelectionPromptRequest promptRequest{
        .suggestions = request.suggestions,
        .marketSnapshot = request.marketSnapshot,
        .recommendationContext = request.recommendationContext,
        .additionalContextInstructions = request.additionalContextInstructions,
        .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName};
    const EbayCategorySelectionPromptPreparation preparation =
        request.preparedCategories
            ? EbayCategorySelectionPromptCoordinator::prepareSelectionPrompt(*request.preparedCategories, promptRequest)
            : EbayCategorySelectionPromptCoordinator::prepareSelectionPrompt(request.availableCategories,
                                                                             promptRequest);

    const VisionRequestProfile profile{
        .systemPrompt = std::string(ListingVisionPromptCoordinator::categorySelectionSystemPrompt),
        .userPrompt = preparation.promptText,
        .settings = visionOperationSettings(VisionOperation::categorySelection),
        .contract = ListingStructuredOutputCoordinator::categorySelectionContract(preparation.candidatePaths),
    };
    const OpenAIChatCompletionRequest body = assembledRequest(profile, request.model, request.apiConfiguration);

    LLMOperationResult<std::string> answer = performValidatedRequest(
        body,
        [&preparation](const std::string& text) {
            return ListingStructuredOutputCoordinator::categorySelectionValidationError(text, preparation);
        },
        profile.settings.emptyAnswerRetryCompletionTokens,
        {.apiKey = apiKey,
         .model = request.model,
         .apiConfiguration = request.apiConfiguration,
         .connection = request.connection});

    return {EbayCategorySelectionPromptCoordinator::resolveSelection(answer.value, preparation),
            std::move(answer.usage)};
}

} // namespace quendral::OpenAIVisionWorkflowCoordinator
