#pragma once
// What the Fast ID and Draft Builder wiring of the store share: the row's
// model configuration and the run log a row writes through. Only the store's
// run files include it.

#include <memory>
#include <string>

#include "QuendralDomain/AIProviders/AIPricing.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"
#include "QuendralWorkflowCore/RunLifecycle/RunFileLogger.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLLMConfiguration.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"
#include "QuendralWorkflowCore/RunLifecycle/RunRowLoop.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"

namespace quendral::AppStoreRowWiring {

/// The row's model configuration, built once per run. The Draft Builder's
/// row stages take no Fast ID mode; the Fast ID row keeps it.
inline RunLLMConfiguration rowLLMConfiguration(const ResolvedLLMConfiguration& resolved, bool keepsFastIDMode)
{
    return {.provider = resolved.provider,
            .apiKey = resolved.apiKey,
            .apiModelName = resolved.apiModelName,
            .modelDisplayName = resolved.modelDisplayName,
            .fastIdentificationMode = keepsFastIDMode ? resolved.fastIdentificationMode : std::nullopt,
            .providerServiceName = resolved.providerServiceName(),
            .inferenceEndpointPath = resolved.inferenceEndpointPath()};
}

/// The run log as a row writes it: every line masked and appended to the
/// run's file (no line at all without one), and the run's endpoint lines.
template <class ExecutionRequest>
RunLog rowRunLog(const ExecutionRequest& request, RunLogLineWriter appendDebugLog)
{
    RunLog log{.appendDebugLog = std::move(appendDebugLog),
               .sanitizeMessage = [](const std::string& text) { return AppStore::sanitizedRunLogMessage(text); },
               .logEndpointStart = request.logEndpointStart,
               .logEndpointSuccess = request.logEndpointSuccess,
               .logEndpointSkipped = request.logEndpointSkipped,
               .logEndpointFailure = request.logEndpointFailure};
    if (const std::shared_ptr<RunFileLogger> logger = request.logger) {
        log.appendLog = [logger](const std::string& line) { logger->append(AppStore::sanitizedRunLogMessage(line)); };
    }
    return log;
}

/// Prices a run's model calls from the store's pricing catalog (a copy: the
/// closures outlive the call).
inline RunUsageReportingCoordinator::PricingEstimator pricingEstimator(const AIPricingCatalog& catalog)
{
    return [catalog](LLMProvider provider, const std::string& modelName,
                     const std::vector<LLMBillableUsageRecord>& records) {
        return catalog.estimate(provider, modelName, records);
    };
}

/// One finished row's usage summary, the same for both runs.
inline std::function<RunUsageItemSummary(const RunUsageItemSummaryRequest&)> usageItemSummaryMaker(
    const Uuid& runOperationID, RunUsageReportingCoordinator::PricingEstimator estimate,
    const ResolvedLLMConfiguration& llm)
{
    return [runOperationID, estimate = std::move(estimate), llm](const RunUsageItemSummaryRequest& item) {
        return RunUsageReportingCoordinator::makeRunUsageItemSummary(
            {.runID = runOperationID,
             .row = item.row,
             .itemNumber = item.itemNumber,
             .result = item.result,
             .startedAt = item.startedAt,
             .endedAt = item.endedAt,
             .provider = llm.provider,
             .modelName = llm.apiModelName,
             .totalsByStage = item.totalsByStage,
             .billableUsageRecords = item.billableUsageRecords},
            estimate);
    };
}

/// Stores a finished run's usage report, built and written on the worker. Both runs' loop outcomes carry what the
/// report needs.
template <class ExecutionRequest>
std::function<void(Date, const RunRowLoopOutcome&)> usageReportStorer(
    AppStore& store, const AsyncJobs::Context& context, const ExecutionRequest& request, const Uuid& runOperationID,
    RunUsageReportingCoordinator::PricingEstimator estimate)
{
    return [&store, &context, request, runOperationID, estimate = std::move(estimate)](Date endedAt,
                                                                                       const RunRowLoopOutcome& loop) {
        const RunUsageReport report = RunUsageReportingCoordinator::makeRunUsageReport(
            {.runID = runOperationID,
             .presetDefinition = request.presetDefinition,
             .llmConfiguration = request.llmConfiguration,
             .startedAt = request.runStartedAt,
             .endedAt = endedAt,
             .itemSummaries = loop.usageItemSummaries,
             .totalsByStage = loop.llmUsageTotalsByStage,
             .billableUsageRecords = loop.billableUsageRecords},
            estimate);
        store.storeRunUsageReport(context, report);
    };
}

} // namespace quendral::AppStoreRowWiring
