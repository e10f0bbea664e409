#pragma once
// What the Fast ID and Draft Builder wiring of the store share: the row's
// model configuration and the run log a row writes through. Only the store's
// run files include it.

#include <memory>
#include <string>

#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"
#include "QuendralWorkflowCore/RunLifecycle/RunFileLogger.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLLMConfiguration.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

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

} // namespace quendral::AppStoreRowWiring
