#include "QuendralWorkflowCore/RunLifecycle/RunSessionPlanningCoordinator.h"

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionBootstrapCoordinator.h"

namespace quendral::RunSessionPlanningCoordinator {

namespace {

RunPreparationCoordinator::LLMConfiguration runPreparationLLMConfiguration(const LLMConfiguration& resolved)
{
    return {.provider = resolved.provider,
            .apiKey = resolved.apiKey,
            .apiModelName = resolved.apiModelName,
            .providerDisplayName = resolved.providerDisplayName,
            .providerServiceName = resolved.providerServiceName,
            .validationHTTPMethod = resolved.validationHTTPMethod,
            .validationEndpointPath = resolved.validationEndpointPath,
            .apiKeyDisplayName = std::string(apiKeyDisplayName(resolved.provider)),
            .apiProviderName = std::string(apiProviderName(resolved.provider))};
}

// Runs one preparation step; its own failure keeps its texts, any other
// error repeats its description in all three.
template <class Step>
auto runPlanningStep(Step&& step) -> decltype(step())
{
    try {
        return step();
    } catch (const RunPreparationCoordinator::Failure& failure) {
        throw Failure(failure.userMessage, failure.operationSummary, failure.operationDetail);
    } catch (const Failure&) {
        // The Draft Builder preparation's own failure already is planning's.
        throw;
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        throw Failure(error.what(), error.what(), std::string(error.what()));
    }
}

} // namespace

Response prepare(const Request& request, const Dependencies& dependencies, const RunLogCallbacks& callbacks)
{
    const LLMConfiguration llm = dependencies.resolveLLMConfiguration(request.runConfiguration);

    const RunSessionBootstrapCoordinator::Response header = RunSessionBootstrapCoordinator::prepare(
        {.runConfiguration = request.runConfiguration,
         .presetDefinition = request.presetDefinition,
         .rowCount = request.rowCount,
         .runStartedAt = request.runStartedAt,
         .logDetailLevel = request.logDetailLevel,
         .llmConfiguration = {.provider = llm.provider,
                              .apiModelName = llm.apiModelName,
                              .providerDisplayName = llm.providerDisplayName}},
        dependencies.formatLogDate, dependencies.sanitizeLogMessage);
    if (callbacks.appendLog) {
        for (const std::string& line : header.headerLogLines) callbacks.appendLog(line);
    }

    // Warnings and skipped calls belong to the Draft Builder's eBay preparation only.
    const RunLogCallbacks preparationCallbacks{.appendLog = callbacks.appendLog,
                                               .logEndpointStart = callbacks.logEndpointStart,
                                               .logEndpointSuccess = callbacks.logEndpointSuccess,
                                               .logEndpointFailure = callbacks.logEndpointFailure};
    const RunPreparationCoordinator::Response prepared = runPlanningStep([&] {
        return dependencies.prepareRun({.groupCount = request.rowCount,
                                        .presetDefinition = request.presetDefinition,
                                        .llmConfiguration = runPreparationLLMConfiguration(llm),
                                        .selectedRunContextID = request.runConfiguration.runContextID},
                                       preparationCallbacks);
    });

    Response response;
    response.llmConfiguration = llm;
    response.runContext = prepared.runContext.selectedContext;
    response.contextMarkdown = prepared.runContext.combinedMarkdown;
    if (request.presetDefinition.id == RunPresetID::fastItemIdentification) {
        response.workflowPlan = FastIDPlan{};
        return response;
    }
    response.workflowPlan = DraftBuilderPlan{
        runPlanningStep([&] { return dependencies.prepareDraftBuilderRun(request.runConfiguration, callbacks); })};
    return response;
}

} // namespace quendral::RunSessionPlanningCoordinator
