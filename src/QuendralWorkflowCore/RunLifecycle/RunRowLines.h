#pragma once
// What every run writes about a row, whatever the run: the header before its
// stages, its token usage after them, and the result of a row whose
// identification failed.

#include <string>

#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMUsageAggregationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral::RunRowLines {

/// "--- Group N ---", the row's id, image count and image names, and its note.
void writeHeader(const RunLog& log, const ImageRow& row, int itemNumber, const std::string& note);

/// The row's own token usage, under "Group N".
void writeUsageSummary(const RunLog& log, int itemNumber, const LLMUsageTotalsByStage& totalsByStage);

/// A row whose identification failed.
struct FailedRow {
    const ImageRow& row;
    int itemNumber = 1;
    const RunContextDefinition& runContext;
    /// The error with secrets masked, status and provider's message included:
    /// the log's "Error:" line.
    std::string sanitizedError{};
    /// What the seller is told of the failure, secrets masked: the result's raw
    /// response, shown on the row. Empty: the error itself.
    std::string sellerMessage{};
    /// The failed result's trace; empty for a run that traces no failure.
    std::string decisionTrace{};
    Date runAt{};
};

/// The failed row's result, once "Result: FAILED", the error and the row's
/// usage are written.
RowRunResult failedResult(const FailedRow& failed, const LLMUsageTotalsByStage& totalsByStage, const RunLog& log);

} // namespace quendral::RunRowLines
