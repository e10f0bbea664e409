#pragma once
// Turns a started run into a plan a workflow can execute: resolves provider,
// key and model, writes the run log header, runs the run preparation and, for
// the Draft Builder, the eBay preparation, and returns the run context and
// the workflow plan. A failure ends planning with three texts for the store.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/RunSessions/RunLogDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/RunLifecycle/DraftBuilderRunPreparationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"
#include "QuendralWorkflowCore/RunLifecycle/RunPreparationCoordinator.h"

namespace quendral::RunSessionPlanningCoordinator {

/// The provider setup of a run: the resolved configuration's five values and
/// the provider texts derived from it.
struct LLMConfiguration {
    LLMProvider provider = LLMProvider::openAI;
    std::string apiKey{};
    std::string apiModelName{};
    std::string modelDisplayName{};
    std::optional<FastIdentificationMode> fastIdentificationMode{};
    std::string providerDisplayName{};
    std::string providerServiceName{};
    std::string validationHTTPMethod{};
    std::string validationEndpointPath{};
    std::string inferenceEndpointPath{};

    friend bool operator==(const LLMConfiguration&, const LLMConfiguration&) = default;
};

struct Request {
    RunSessionConfiguration runConfiguration{}; ///< the run's effective setup
    RunPresetDefinition presetDefinition{};
    int rowCount = 0;
    Date runStartedAt{};
    RunLogDetailLevel logDetailLevel = RunLogDetailLevel::summary;
};

/// A Draft Builder run, with its prepared eBay context.
struct DraftBuilderPlan {
    DraftBuilderRunPreparationCoordinator::Response preparation{};

    friend bool operator==(const DraftBuilderPlan&, const DraftBuilderPlan&) = default;
};
/// A Fast ID run; it needs no eBay preparation.
struct FastIDPlan {
    friend bool operator==(const FastIDPlan&, const FastIDPlan&) = default;
};
using WorkflowPlan = std::variant<DraftBuilderPlan, FastIDPlan>;

struct Response {
    LLMConfiguration llmConfiguration{};
    RunContextDefinition runContext{};
    std::string contextMarkdown{}; ///< the run context's combined instruction text
    WorkflowPlan workflowPlan{FastIDPlan{}};

    friend bool operator==(const Response&, const Response&) = default;
};

/// The Draft Builder preparation's failure, with the same three texts: a run
/// stopped before its rows, worded for the seller.
using Failure = DraftBuilderRunPreparationCoordinator::Failure;

struct Dependencies {
    std::function<LLMConfiguration(const RunSessionConfiguration&)> resolveLLMConfiguration;
    /// The store passes RunSessionBootstrapCoordinator::formatLogDate.
    std::function<std::string(Date)> formatLogDate;
    RunLogSanitizer sanitizeLogMessage{};
    /// RunPreparationCoordinator::prepare with the store's preparation dependencies.
    std::function<RunPreparationCoordinator::Response(const RunPreparationCoordinator::Request&,
                                                      const RunLogCallbacks&)>
        prepareRun;
    /// The Draft Builder's eBay preparation; throws its own Failure.
    std::function<DraftBuilderRunPreparationCoordinator::Response(const RunSessionConfiguration&,
                                                                  const RunLogCallbacks&)>
        prepareDraftBuilderRun;
};

/// The header goes to `callbacks.appendLog` before any check. The run
/// preparation gets the log line and the start, success and failure endpoint
/// callbacks; the Draft Builder preparation gets all six. Throws Failure with
/// the preparations' texts, or an unknown error's description in all three.
Response prepare(const Request& request, const Dependencies& dependencies, const RunLogCallbacks& callbacks);

} // namespace quendral::RunSessionPlanningCoordinator
