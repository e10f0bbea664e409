#pragma once
// One whole Fast ID run after planning: the row loop over the run's rows,
// then the shared finalisation with this workflow's texts (state save,
// results CSV, usage report, closing log lines) and a look at the failed rows
// for a provider balance that ran out.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QuendralWorkflowCore/FastIdentification/FastIdentificationRunCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionWorkflowCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunWorkflowFinalizationCoordinator.h"

namespace quendral::FastIdentificationWorkflowCoordinator {

struct Request {
    FastIdentificationWorkflowExecutionRequest executionRequest{};
    std::vector<ImageRow> rowSnapshot{}; ///< taken when the run starts
};

struct Dependencies {
    FastIdentificationRunCoordinator::Dependencies runDependencies{};
    /// May throw; the failure is reported, not passed on.
    std::function<void()> saveState;
    /// Writes the results file from the loop's four per-row maps and returns
    /// where; may throw.
    std::function<std::filesystem::path(
        const std::map<Uuid, RowRunResult>& rowResultsByRowID, const std::map<Uuid, RowQueueStatus>& queueStatusByRowID,
        const std::map<Uuid, Date>& rowRunStartedAtByRowID, const std::map<Uuid, Date>& rowRunEndedAtByRowID)>
        writeResultsCSV;
    /// Stores the run's AI usage report; may throw.
    std::function<void(Date runEndedAt, const FastIdentificationRunCoordinator::Response& response)> storeUsageReport;
    RunLogSanitizer sanitizeMessage;
    /// The run's end time; the system clock when absent.
    std::function<Date()> now;
};

/// The finalisation texts of a preset's Fast ID-style workflow.
RunWorkflowFinalizationCoordinator::WorkflowDescriptor workflowDescriptor(const RunPresetDefinition& preset);

/// Never throws.
RunWorkflowExecutionResult run(const Request& request, const Dependencies& dependencies,
                               const FastIdentificationRunCoordinator::ProgressCallbacks& callbacks);

} // namespace quendral::FastIdentificationWorkflowCoordinator
