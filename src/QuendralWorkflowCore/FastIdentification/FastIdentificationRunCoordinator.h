#pragma once
// Walks the rows of a Fast ID run in order, one at a time, handing each to the
// row pipeline. A stop takes effect only between rows. Keeps the run's
// bookkeeping: queue statuses, per-row results and times, counts, token
// totals per stage, billable records and one usage line per finished row.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QuendralDomain/RunSessions/RunUsageItemDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/FastIdentification/FastIdentificationRowCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunRowLoop.h"

namespace quendral::FastIdentificationRunCoordinator {

struct Request {
    std::vector<ImageRow> rows{}; ///< distinct identifiers, in run order
    RunContextDefinition runContext{};
    std::string contextMarkdown{};
    std::string additionalContextInstructions{};
    std::map<std::string, std::string> knownFieldValuesByFieldName{};
    bool categorySuggestionsEnabled = false;
};

/// What the row pipeline receives for one row.
struct RowRequest {
    ImageRow row{};
    int itemNumber = 1;
    std::string note{};
    RunContextDefinition runContext{};
    std::string contextMarkdown{};
    std::string additionalContextInstructions{};
    std::map<std::string, std::string> knownFieldValuesByFieldName{};
    bool categorySuggestionsEnabled = false;
};

/// What `makeUsageItemSummary` receives for one finished row: the same for both runs.
using UsageItemSummaryRequest = RunUsageItemSummaryRequest;

using Response = RunRowLoopOutcome;

struct Dependencies {
    /// Empty text when the row has no note.
    std::function<std::string(const Uuid& rowID)> rowNote;
    /// The whole row pipeline; a failed row comes back in its response.
    std::function<FastIdentificationRowCoordinator::Response(const RowRequest& request)> runRow;
    std::function<RunUsageItemSummary(const UsageItemSummaryRequest& request)> makeUsageItemSummary;
};

/// The caller's stop flag and progress callbacks; an absent callback is skipped.
struct ProgressCallbacks {
    /// Asked once before each row.
    std::function<bool()> shouldStopRequested;
    /// (rows finished, row count) when a stop halts the loop.
    std::function<void(int finishedCount, int rowCount)> onStopBeforeNextRow;
    /// (item number, row count, row id) before each row.
    std::function<void(int itemNumber, int rowCount, const Uuid& rowID)> onWillStartRow;
    std::function<void(const Uuid& rowID, const FastIdentificationRowCoordinator::Response& response)> onDidFinishRow;
};

/// Never throws. `appendLog` (optional) receives only the stop line.
Response run(const Request& request, const Dependencies& dependencies, const ProgressCallbacks& callbacks,
             const RunLogLineWriter& appendLog);

} // namespace quendral::FastIdentificationRunCoordinator
