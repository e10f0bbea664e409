#pragma once
// The step between run start and the row loop: runs planning, turns its
// failure into the three texts the store shows, and turns its plan into the
// execution request that is all a Fast ID or Draft Builder workflow receives
// from run setup. Also the result each workflow hands back at the end.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "QuendralDomain/RunSessions/RunLogDomain.h"
#include "QuendralDomain/RunSessions/RunQueueDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/LLMRetry/LLMProviderFailureCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/DraftBuilderRunPreparationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"
#include "QuendralWorkflowCore/RunLifecycle/RunFileLogger.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionPlanningCoordinator.h"

namespace quendral {

/// What a Fast ID workflow receives from run setup.
struct FastIdentificationWorkflowExecutionRequest {
    RunPresetDefinition presetDefinition{};
    Date runStartedAt{};
    std::shared_ptr<RunFileLogger> logger{};
    ResolvedLLMConfiguration llmConfiguration{};
    RunContextDefinition runContext{};
    std::string contextMarkdown{};
    std::string effectiveRunAdditionalInstructions{}; ///< as the run setup has them
    std::map<std::string, std::string> effectiveRunKnownFieldValues{};
    EbayBrowseSearchConfiguration effectiveRunBrowseSearchConfiguration{};
    bool categorySuggestionsEnabled = true;
    RunEndpointStartLogger logEndpointStart{};
    RunEndpointSuccessLogger logEndpointSuccess{};
    RunEndpointSkippedLogger logEndpointSkipped{};
    RunEndpointFailureLogger logEndpointFailure{};
};

/// What a Draft Builder workflow receives from run setup.
struct DraftBuilderWorkflowExecutionRequest {
    RunPresetDefinition presetDefinition{};
    Date runStartedAt{};
    std::shared_ptr<RunFileLogger> logger{};
    ResolvedLLMConfiguration llmConfiguration{};
    RunContextDefinition runContext{};
    std::string contextMarkdown{};
    /// The setup's instructions followed by the description detail instruction.
    std::string effectiveRunAdditionalInstructions{};
    std::map<std::string, std::string> effectiveRunKnownFieldValues{};
    EbayBrowseSearchConfiguration effectiveRunBrowseSearchConfiguration{};
    bool isDebugRunLoggingEnabled = false;
    DraftBuilderRunPreparationCoordinator::Response draftBuilderPreparation{};
    RunLogLineWriter logDebug{};
    RunEndpointStartLogger logEndpointStart{};
    RunEndpointSuccessLogger logEndpointSuccess{};
    RunEndpointSkippedLogger logEndpointSkipped{};
    RunEndpointFailureLogger logEndpointFailure{};
};

/// What a workflow hands back to the store at the end of a run.
struct RunWorkflowExecutionResult {
    std::map<Uuid, RowRunResult> rowResultsByRowID{};
    std::map<Uuid, RowQueueStatus> queueStatusByRowID{};
    std::optional<std::string> stateSaveErrorMessage{};
    std::optional<std::string> lastRunResultsFilePath{};
    std::string lastRunSummaryMessage{};
    bool stoppedEarly = false;
    /// Set when the provider reports an exhausted balance.
    std::optional<RunWorkflowUserFacingFailure> userFacingFailure{};

    friend bool operator==(const RunWorkflowExecutionResult&, const RunWorkflowExecutionResult&) = default;
};

namespace RunSessionWorkflowCoordinator {

/// Filled by the store from the run start response and its operation part.
struct Request {
    RunPresetDefinition presetDefinition{};
    RunSessionConfiguration effectiveRunConfiguration{};
    int rowCount = 0;
    Date runStartedAt{};
    RunLogDetailLevel logDetailLevel = RunLogDetailLevel::summary;
    std::string effectiveRunAdditionalInstructions{};
    std::map<std::string, std::string> effectiveRunKnownFieldValues{};
    EbayBrowseSearchConfiguration effectiveRunBrowseSearchConfiguration{};
    bool isDebugRunLoggingEnabled = false;
    std::shared_ptr<RunFileLogger> logger{};
    RunLogLineWriter logDebug{};
    RunLogLineWriter appendWarning{};
    RunEndpointStartLogger logEndpointStart{};
    RunEndpointSuccessLogger logEndpointSuccess{};
    RunEndpointSkippedLogger logEndpointSkipped{};
    RunEndpointFailureLogger logEndpointFailure{};
};

struct Dependencies {
    /// RunSessionPlanningCoordinator::prepare with the store's planning dependencies.
    std::function<RunSessionPlanningCoordinator::Response(const RunSessionPlanningCoordinator::Request&,
                                                          const RunLogCallbacks&)>
        preparePlanning;
    /// The store passes LLMConfigurationResolver::resolve.
    std::function<ResolvedLLMConfiguration(const RunSessionPlanningCoordinator::LLMConfiguration&)>
        resolveLLMConfiguration;
};

/// Fast ID first, then Draft Builder.
using WorkflowExecutionRequest =
    std::variant<FastIdentificationWorkflowExecutionRequest, DraftBuilderWorkflowExecutionRequest>;

/// Planning's failure, or any other error's description in all three texts.
using Failure = RunSessionPlanningCoordinator::Failure;

/// Plans the run (the log's own append as planning's raw line writer, the
/// warning and endpoint writers; not the debug writer) and builds the request
/// of the planned workflow. Throws Failure; nothing after planning can fail.
WorkflowExecutionRequest prepare(const Request& request, const Dependencies& dependencies);

} // namespace RunSessionWorkflowCoordinator
} // namespace quendral
