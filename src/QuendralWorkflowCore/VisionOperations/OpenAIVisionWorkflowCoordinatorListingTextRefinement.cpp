#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorListingTextRefinement.h"

#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingStructuredOutputCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingVisionPromptCoordinator.h"
#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinator.h"

namespace quendral::OpenAIVisionWorkflowCoordinator {

LLMOperationResult<EbayListingTextRefinement> refineEbayListingText(const ListingTextRefinementRequest& request)
{
    const std::string apiKey = validatedAPIKey(request.apiKey);

    const VisionRequestProfile profile{
        .systemPrompt = std::string(ListingVisionPromptCoordinator::listingTextRefinementSystemPrompt),
        .userPrompt = ListingVisionPromptCoordinator::listingTextRefinementPrompt(
            request.categoryPath, request.categoryID, request.categoryPolicyMarkdown, request.itemName,
            request.currentTitle, request.currentSearchTerm, request.currentCatalogSearchTerm,
            request.currentDescription, request.descriptionInstructions, request.fieldValuesByName,
            listingTextRefinementTitleCharacterLimit),
        .settings = visionOperationSettings(VisionOperation::listingTextRefinement),
        .contract = ListingStructuredOutputCoordinator::listingTextRefinementContract(),
    };
    const OpenAIChatCompletionRequest body = assembledRequest(profile, request.model, request.apiConfiguration);

    LLMOperationResult<std::string> answer = performValidatedRequest(
        body,
        [](const std::string& text) {
            return ListingStructuredOutputCoordinator::listingTextRefinementValidationError(text);
        },
        profile.settings.emptyAnswerRetryCompletionTokens,
        {.apiKey = apiKey,
         .model = request.model,
         .apiConfiguration = request.apiConfiguration,
         .connection = request.connection});

    return {LLMResponseParsingCoordinator::extractListingTextRefinement(answer.value), std::move(answer.usage)};
}

} // namespace quendral::OpenAIVisionWorkflowCoordinator
