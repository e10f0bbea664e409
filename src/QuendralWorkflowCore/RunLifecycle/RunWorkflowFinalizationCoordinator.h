#pragma once
// The end of every Draft Builder and Fast ID run, stopped early or not: save
// the workspace state, write the results CSV, store the usage report, write
// the closing log lines with the run's token summary, close the log and
// build the summary message. No failure stops it; each is logged.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "QuendralDomain/RunSessions/RunQueueDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMUsageAggregationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral::RunWorkflowFinalizationCoordinator {

/// The texts of one workflow; each workflow supplies its own.
struct WorkflowDescriptor {
    std::string resultsFileLabel{};        ///< "Draft Builder Results CSV"
    std::string resultsFileErrorLabel{};   ///< "Draft Builder Results CSV Error"
    std::string stateSaveFailureMessage{}; ///< "Failed to save draft build results"
    std::string stoppedLogMessagePrefix{}; ///< "Identification stopped safely by user. Queued groups left:"
    std::string finishedLogLine{};         ///< "=== Identification Finished ==="
    std::string stoppedSummaryPrefix{};    ///< "Draft building stopped safely"
    std::string completionSummaryPrefix{}; ///< "Draft building complete"
};

/// Each may throw; a failure is logged and the later steps still run.
struct Dependencies {
    std::function<void()> saveState;
    /// Writes the results CSV and returns where.
    std::function<std::filesystem::path()> writeResultsCSV;
    /// Builds the run's usage report with this end time and stores it.
    std::function<void(Date runEndedAt)> storeUsageReport;
    /// The run's end time; the current time when not given.
    std::function<Date()> now;
};

struct Request {
    WorkflowDescriptor workflow{};
    std::map<Uuid, RowQueueStatus> queueStatusByRowID{};
    bool stopRequested = false;
    int successCount = 0;
    int failureCount = 0;
    int attentionCount = 0;            ///< rows that need the seller's attention
    std::string successSummaryLabel{}; ///< "complete" or "succeeded"
    std::string runContextDisplayName{};
    LLMUsageTotalsByStage totalsByStage{};
    RunLogLineWriter appendLog{};      ///< without it no line is written
    RunLogSanitizer sanitizeMessage{}; ///< masks error texts before they are logged
    std::optional<std::string> logFilename{};
    std::function<void()> closeLogger; ///< optional
};

struct Response {
    std::optional<std::string> stateSaveErrorMessage{}; ///< unmasked, for the store to show
    std::optional<std::string> lastRunResultsFilePath{};
    std::string lastRunSummaryMessage{};
    bool stoppedEarly = false; ///< stop requested with rows still queued
    int queuedCount = 0;
    Date runEndedAt{};

    friend bool operator==(const Response&, const Response&) = default;
};

/// Example ending of a Draft Builder log: "Summary: 3 complete, 1 needs
/// attention, 0 failed." and "=== Identification Finished ===", with the
/// message "Draft building complete: 3 complete, 1 needs attention, 0 failed
/// (Context). Log: run-....log. Results: results-....csv".
Response finalize(const Request& request, const Dependencies& dependencies);

} // namespace quendral::RunWorkflowFinalizationCoordinator
