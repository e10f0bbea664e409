#include "QuendralWorkflowCore/RunLifecycle/RunSessionWorkflowCoordinator.h"

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingDescriptionDetailPromptCoordinator.h"

namespace quendral::RunSessionWorkflowCoordinator {

WorkflowExecutionRequest prepare(const Request& request, const Dependencies& dependencies)
{
    RunLogCallbacks callbacks{.appendWarning = request.appendWarning,
                              .logEndpointStart = request.logEndpointStart,
                              .logEndpointSuccess = request.logEndpointSuccess,
                              .logEndpointSkipped = request.logEndpointSkipped,
                              .logEndpointFailure = request.logEndpointFailure};
    if (request.logger) {
        // The raw writer: no prefix, no level check, no sanitising.
        callbacks.appendLog = [logger = request.logger](const std::string& line) { logger->append(line); };
    }

    RunSessionPlanningCoordinator::Response planned;
    try {
        planned = dependencies.preparePlanning({.runConfiguration = request.effectiveRunConfiguration,
                                                .presetDefinition = request.presetDefinition,
                                                .rowCount = request.rowCount,
                                                .runStartedAt = request.runStartedAt,
                                                .logDetailLevel = request.logDetailLevel},
                                               callbacks);
    } catch (const Failure&) {
        throw;
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        throw Failure(error.what(), error.what(), std::string(error.what()));
    }

    ResolvedLLMConfiguration llmConfiguration = dependencies.resolveLLMConfiguration(planned.llmConfiguration);

    if (auto* plan = std::get_if<RunSessionPlanningCoordinator::DraftBuilderPlan>(&planned.workflowPlan)) {
        return DraftBuilderWorkflowExecutionRequest{
            .presetDefinition = request.presetDefinition,
            .runStartedAt = request.runStartedAt,
            .logger = request.logger,
            .llmConfiguration = std::move(llmConfiguration),
            .runContext = std::move(planned.runContext),
            .contextMarkdown = std::move(planned.contextMarkdown),
            .effectiveRunAdditionalInstructions =
                ListingDescriptionDetailPromptCoordinator::mergedAdditionalInstructions(
                    request.effectiveRunAdditionalInstructions,
                    request.effectiveRunConfiguration.listingDescriptionDetailLevel),
            .effectiveRunKnownFieldValues = request.effectiveRunKnownFieldValues,
            .effectiveRunBrowseSearchConfiguration = request.effectiveRunBrowseSearchConfiguration,
            .isDebugRunLoggingEnabled = request.isDebugRunLoggingEnabled,
            .draftBuilderPreparation = std::move(plan->preparation),
            .logDebug = request.logDebug,
            .logEndpointStart = request.logEndpointStart,
            .logEndpointSuccess = request.logEndpointSuccess,
            .logEndpointSkipped = request.logEndpointSkipped,
            .logEndpointFailure = request.logEndpointFailure};
    }
    return FastIdentificationWorkflowExecutionRequest{
        .presetDefinition = request.presetDefinition,
        .runStartedAt = request.runStartedAt,
        .logger = request.logger,
        .llmConfiguration = std::move(llmConfiguration),
        .runContext = std::move(planned.runContext),
        .contextMarkdown = std::move(planned.contextMarkdown),
        .effectiveRunAdditionalInstructions = request.effectiveRunAdditionalInstructions,
        .effectiveRunKnownFieldValues = request.effectiveRunKnownFieldValues,
        .effectiveRunBrowseSearchConfiguration = request.effectiveRunBrowseSearchConfiguration,
        .categorySuggestionsEnabled = request.effectiveRunConfiguration.categorySuggestionsEnabled,
        .logEndpointStart = request.logEndpointStart,
        .logEndpointSuccess = request.logEndpointSuccess,
        .logEndpointSkipped = request.logEndpointSkipped,
        .logEndpointFailure = request.logEndpointFailure};
}

} // namespace quendral::RunSessionWorkflowCoordinator
