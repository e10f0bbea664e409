#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinatorPresetCategoryAnalysis.h"

#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingStructuredOutputCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingVisionPromptCoordinator.h"
#include "QuendralWorkflowCore/VisionOperations/OpenAIVisionWorkflowCoordinator.h"

namespace quendral::OpenAIVisionWorkflowCoordinator {

LLMOperationResult<PresetCategoryVisionAnalysis> analyzePresetCategoryItem(const PresetCategoryAnalysisRequest& request)
{
    const std::string apiKey = validatedAPIKey(request.apiKey);
    // One cleaned list for the prompt, the contract, the validator and the parser.
    const std::vector<std::string> fieldNames = EbayCategoryCandidateCoordinator::deduplicatedSortedStringsMatchingCase(
        request.targetFieldNames);

    const VisionRequestProfile profile{
        .systemPrompt = std::string(ListingVisionPromptCoordinator::presetCategoryAnalysisSystemPrompt),
        .userPrompt = ListingVisionPromptCoordinator::presetCategoryAnalysisPromptSections(
                          request.runTypeName, request.contextMarkdown, request.rowNote,
                          request.additionalContextInstructions, request.knownFieldValuesByFieldName,
                          request.presetCategoryPath, request.presetCategoryID, fieldNames, request.conditionMetadata)
                          .combined(),
        .imageURLs = request.imageURLs,
        .imageIntent = VisionRequestIntent::fieldValueExtraction,
        .settings = visionOperationSettings(VisionOperation::presetCategoryAnalysis),
        .promptCacheKey = PromptCacheKeyParts{.operationName = "preset-category-analysis",
                                              .model = request.model,
                                              .runTypeName = request.runTypeName,
                                              .contextMarkdown = request.contextMarkdown,
                                              .extraComponents = {request.presetCategoryID}},
        .contract = ListingStructuredOutputCoordinator::presetCategoryAnalysisContract(fieldNames),
    };
    const OpenAIChatCompletionRequest body = assembledRequest(profile, request.model, request.apiConfiguration);

    LLMOperationResult<std::string> answer = performValidatedRequest(
        body,
        [&fieldNames](const std::string& text) {
            return ListingStructuredOutputCoordinator::presetCategoryAnalysisValidationError(text, fieldNames);
        },
        profile.settings.emptyAnswerRetryCompletionTokens,
        {.apiKey = apiKey,
         .model = request.model,
         .apiConfiguration = request.apiConfiguration,
         .connection = request.connection});

    return {LLMResponseParsingCoordinator::extractPresetCategoryVisionAnalysis(answer.value, fieldNames),
            std::move(answer.usage)};
}

} // namespace quendral::OpenAIVisionWorkflowCoordinator
