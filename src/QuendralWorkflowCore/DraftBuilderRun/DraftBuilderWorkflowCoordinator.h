#pragma once
// One whole Draft Builder run once it is prepared: builds the row loop's
// request from the execution request and its preparation, runs the loop,
// counts the rows whose drafts need the seller's attention, finalises the run
// (state, results CSV, usage report, closing log lines) and checks failed rows
// for an exhausted provider balance.

#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRunCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionWorkflowCoordinator.h"

namespace quendral::DraftBuilderWorkflowCoordinator {

struct Request {
    DraftBuilderWorkflowExecutionRequest executionRequest{};
    /// The rows of the run in run order, taken when the run starts.
    std::vector<ImageRow> rowSnapshot{};
};

struct Dependencies {
    DraftBuilderRunCoordinator::Dependencies runDependencies{};
    /// May throw; the failure is reported, not passed on.
    std::function<void()> saveState{};
    /// Writes the results file from the loop's four per-row maps and returns where; may throw.
    std::function<std::filesystem::path(const DraftBuilderRunCoordinator::Response& loopResponse)> writeResultsCSV{};
    /// Stores the run's usage report; may throw.
    std::function<void(Date runEndedAt, const DraftBuilderRunCoordinator::Response& loopResponse)> storeUsageReport{};
    RunLogSanitizer sanitizeMessage{};
    /// The run's end time; the current time when not given.
    std::function<Date()> now{};
};

/// The loop's stop flag and progress callbacks, handed on unchanged.
struct Callbacks {
    std::function<bool()> shouldStopRequested{};
    std::function<void(int finishedCount, int rowCount)> onStopBeforeNextRow{};
    std::function<void(int itemNumber, int rowCount, const Uuid& rowID)> onWillStartRow{};
    std::function<void(const Uuid& rowID, const DraftBuilderRowCoordinator::Response& response)> onDidFinishRow{};
};

/// The loop request built from the execution request: the marketplace resolved
/// once, the category list shared by every row, the three eBay configurations.
DraftBuilderRunCoordinator::Request loopRequest(const Request& request);

/// What a stored row's trace text says needs the seller's attention: a failed
/// photo field fill, missing required fields or an identity review. Stored
/// results carry only the text; a run counts its rows by their own
/// `DraftBuilderRowCoordinator::RowAttention`.
DraftBuilderRowCoordinator::RowAttention storedRowAttention(const std::string& decisionTrace);

/// A stored successful row needs attention when its trace names a failed
/// photo field fill, missing required fields or an identity review.
bool rowNeedsAttention(const RowRunResult& result);

/// Never throws.
RunWorkflowExecutionResult run(const Request& request, const Dependencies& dependencies, const Callbacks& callbacks);

} // namespace quendral::DraftBuilderWorkflowCoordinator
