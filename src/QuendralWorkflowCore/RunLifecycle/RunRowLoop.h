#pragma once
// The row loop both run kinds share: rows go to the row pipeline in order, one
// at a time; a stop takes effect between rows, or at a photo's decode under
// way, which puts its row back in the queue; the loop keeps the run's
// queue statuses, results and times, counts, token usage and one usage line
// per finished row. What a run adds to a row (the Draft Builder's category
// field catalog) it does in its own `afterRow`.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/LLMBillableUsageDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunQueueDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunUsageItemDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMUsageAggregationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral {

/// What a row loop keeps of the rows it ran.
struct RunRowLoopOutcome {
    std::map<Uuid, RowQueueStatus> queueStatusByRowID{}; ///< every row of the request
    std::map<Uuid, RowRunResult> rowResultsByRowID{};    ///< finished rows only
    std::map<Uuid, Date> rowRunStartedAtByRowID{};
    std::map<Uuid, Date> rowRunEndedAtByRowID{};
    int successCount = 0;
    int failureCount = 0;
    LLMUsageTotalsByStage llmUsageTotalsByStage{};
    std::vector<LLMBillableUsageRecord> billableUsageRecords{};
    std::vector<RunUsageItemSummary> usageItemSummaries{};
    /// Some row failed on an exhausted AI balance.
    bool anyRowFailedOnExhaustedBalance = false;
};

/// One row about to run.
struct RunRowTurn {
    const ImageRow& row;
    int itemNumber = 1; ///< 1-based
    std::string note{};
    /// The stop flag's answer before this row (so always false for a row that runs).
    bool stopRequested = false;
};

/// What a run's usage line for one finished row is made from.
struct RunUsageItemSummaryRequest {
    ImageRow row{};
    int itemNumber = 1; ///< 1-based
    RowRunResult result{};
    Date startedAt{};
    Date endedAt{};
    LLMUsageTotalsByStage totalsByStage{}; ///< the row's own, not the run's
    std::vector<LLMBillableUsageRecord> billableUsageRecords{};
};

/// What the loop is given; absent callbacks are skipped. `RowResponse` is the
/// run's row response: it carries `rowResult`, `queueStatus`, `startedAt`,
/// `endedAt`, `llmUsageTotalsByStage`, `billableUsageRecords` and
/// `failedOnExhaustedBalance`.
template <class RowResponse>
struct RunRowLoop {
    std::function<bool()> shouldStopRequested{}; ///< asked once before each row
    RunLogLineWriter appendLog{};                ///< the stop line only
    std::function<void(int finishedCount, int rowCount)> onStopBeforeNextRow{};
    std::function<void(int itemNumber, int rowCount, const Uuid& rowID)> onWillStartRow{};
    std::function<void(const Uuid& rowID, const RowResponse& response)> onDidFinishRow{};
    std::function<std::string(const Uuid& rowID)> rowNote{}; ///< absent: no note
    std::function<RowResponse(const RunRowTurn& turn)> runRow{};
    /// The usage line of a finished row; absent: none.
    std::function<RunUsageItemSummary(const RunUsageItemSummaryRequest& request)> makeUsageItemSummary{};
    /// The run's own bookkeeping of a finished row, before `onDidFinishRow`.
    std::function<void(const RowResponse& response)> afterRow{};

    /// Never throws unless a callback does; a row's CancellationError ends the loop.
    void run(const std::vector<ImageRow>& rows, RunRowLoopOutcome& outcome) const
    {
        for (const ImageRow& row : rows) outcome.queueStatusByRowID[row.id] = RowQueueStatus::queued;
        const int rowCount = static_cast<int>(rows.size());
        for (int index = 0; index < rowCount; ++index) {
            const ImageRow& row = rows[static_cast<std::size_t>(index)];
            const int itemNumber = index + 1;
            // One answer per row: asking again for the row's own flag could start a
            // row whose stages are all skipped and then count it as completed.
            const bool stopRequested = shouldStopRequested && shouldStopRequested();
            if (stopRequested) {
                if (appendLog) {
                    appendLog("STOP: Requested by user. Halting before group " + std::to_string(itemNumber) + ".");
                }
                if (onStopBeforeNextRow) onStopBeforeNextRow(index, rowCount);
                break;
            }
            const RunRowTurn turn{.row = row,
                                  .itemNumber = itemNumber,
                                  .note = rowNote ? rowNote(row.id) : std::string(),
                                  .stopRequested = stopRequested};
            outcome.queueStatusByRowID[row.id] = RowQueueStatus::running;
            if (onWillStartRow) onWillStartRow(itemNumber, rowCount, row.id);

            std::optional<RowResponse> finished;
            try {
                finished = runRow(turn);
            } catch (const CancellationError&) {
                // A Stop (or a quit) ended the row under way at a photo's
                // decode: the row goes back to the queue, neither done nor
                // failed, and the run stops here as it would before the next.
                outcome.queueStatusByRowID[row.id] = RowQueueStatus::queued;
                if (shouldStopRequested && shouldStopRequested()) {
                    if (appendLog) {
                        appendLog("STOP: Requested by user. Halting during group " + std::to_string(itemNumber) + ".");
                    }
                    if (onStopBeforeNextRow) onStopBeforeNextRow(index, rowCount);
                }
                break;
            }
            const RowResponse& response = *finished;
            outcome.rowRunStartedAtByRowID[row.id] = response.startedAt;
            outcome.rowRunEndedAtByRowID[row.id] = response.endedAt;
            outcome.rowResultsByRowID[row.id] = response.rowResult;
            outcome.queueStatusByRowID[row.id] = response.queueStatus;
            if (afterRow) afterRow(response);
            for (const auto& [stage, accumulator] : response.llmUsageTotalsByStage) {
                outcome.llmUsageTotalsByStage[stage].merge(accumulator);
            }
            outcome.billableUsageRecords.insert(outcome.billableUsageRecords.end(),
                                                response.billableUsageRecords.begin(),
                                                response.billableUsageRecords.end());
            if (makeUsageItemSummary) {
                outcome.usageItemSummaries.push_back(
                    makeUsageItemSummary({.row = row,
                                          .itemNumber = itemNumber,
                                          .result = response.rowResult,
                                          .startedAt = response.startedAt,
                                          .endedAt = response.endedAt,
                                          .totalsByStage = response.llmUsageTotalsByStage,
                                          .billableUsageRecords = response.billableUsageRecords}));
            }
            outcome.anyRowFailedOnExhaustedBalance |= response.failedOnExhaustedBalance;
            if (response.rowResult.status == RowRunStatus::failed) {
                ++outcome.failureCount;
            } else {
                ++outcome.successCount;
            }
            if (onDidFinishRow) onDidFinishRow(row.id, response);
        }
    }
};

} // namespace quendral
