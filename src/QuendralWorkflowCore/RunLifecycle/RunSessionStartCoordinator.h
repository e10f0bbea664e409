#pragma once
// The first step of every Draft Builder and Fast ID run: the store's active
// setup becomes the run's effective setup, the run operation and its log are
// opened, and the store gets the values its per-run state starts from.

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "QuendralDomain/RunSessions/RunLogDomain.h"
#include "QuendralDomain/RunSessions/RunQueueDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"

namespace quendral::RunSessionStartCoordinator {

struct Request {
    RunSessionConfiguration activeRunConfiguration{};
    int rowCount = 0;
    /// The level the caller chose for this run; the store passes summary.
    RunLogDetailLevel logDetailLevel = RunLogDetailLevel::summary;
};

struct Dependencies {
    /// The store passes RunSessionConfigurationNormalizer::normalize with its
    /// run context resolver.
    std::function<RunSessionConfiguration(const RunSessionConfiguration&)> normalizeRunConfiguration;
    std::function<RunPresetDefinition(RunPresetID)> presetDefinition;
    std::function<RunSessionOperationCoordinator::Response(const RunSessionOperationCoordinator::Request&)>
        prepareOperation;
};

/// The store's per-run state at the start of a run; always these values,
/// whatever the previous run left.
struct ResetState {
    bool isStopRunRequested = false;
    std::map<Uuid, RowQueueStatus> rowQueueStatusByRowID{};
    std::optional<std::string> runWarningMessage{};
    std::optional<std::string> preRunWarningMessage{};
    std::optional<std::string> lastRunSummaryMessage{};
    std::optional<std::string> lastRunResultsFilePath{};

    friend bool operator==(const ResetState&, const ResetState&) = default;
};

struct Response {
    RunPresetDefinition presetDefinition{};
    RunSessionConfiguration effectiveRunConfiguration{};
    std::string effectiveRunAdditionalInstructions{};
    std::string effectiveSelectedRunContextID{};
    std::map<std::string, std::string> effectiveRunKnownFieldValues{};
    EbayBrowseSearchConfiguration effectiveRunBrowseSearchConfiguration{};
    RunSessionOperationCoordinator::Response operation{};
    ResetState resetState{};
};

/// Normalises, resolves the preset and opens the operation (and its log), in
/// that order. Never fails: a run whose log cannot be opened goes on without.
Response prepare(const Request& request, const Dependencies& dependencies);

} // namespace quendral::RunSessionStartCoordinator
