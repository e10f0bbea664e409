#pragma once
// Accounts for every LLM call of a run: one "LLM Usage [" line per call,
// per-stage totals and billable records kept per row and per run, and the
// "LLM Token Summary [" lines at the end of a row and of the run. The store
// reads those summary lines back from older logs, so their form is fixed.

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/LLMBillableUsageDomain.h"
#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral {

/// A stage has an entry only after its first recorded call or merge.
using LLMUsageTotalsByStage = std::map<LLMUsageStage, LLMTokenUsageAccumulator>;

/// The tokens of a row or of a run: per-stage totals and, in recording order,
/// one billable record per call that used billable tokens.
struct LLMUsageTotals {
    LLMUsageTotalsByStage totalsByStage{};
    std::vector<LLMBillableUsageRecord> billableUsageRecords{};

    friend bool operator==(const LLMUsageTotals&, const LLMUsageTotals&) = default;
};

namespace LLMUsageAggregationCoordinator {

/// One call's usage (absent when the provider reported none) and its stage.
struct RecordRequest {
    std::optional<LLMTokenUsage> usage{};
    LLMUsageStage stage = LLMUsageStage::itemIdentification;
    RunLogLineWriter appendLog{}; ///< optional
    /// The time the billable record is stamped with, from the caller's clock.
    Date recordedAt{};
};

/// The totals of the row being processed and of the whole run, updated together.
struct GroupAndRunTotals {
    LLMUsageTotals& group;
    LLMUsageTotals& run;
};

/// A usage without values changes nothing. Otherwise writes
/// "LLM Usage [Item Identification]: input=184, output=21, total=205",
/// appends a billable record stamped `recordedAt` when the call has billable tokens, and
/// adds the usage to its stage's totals.
void record(const RecordRequest& request, LLMUsageTotals& totals);
/// The same with one line and one record, added to the group, then the run.
void record(const RecordRequest& request, GroupAndRunTotals totals);

/// Adds every source stage (zero-request entries included) into the target
/// and appends the source's records after the target's.
void merge(const LLMUsageTotals& source, LLMUsageTotals& target);

/// "LLM Token Summary [<title> | Total]: calls=..." and one line per stage
/// with calls, largest total first (equal totals in stage order). Writes
/// nothing when no stage has a call.
void appendSummary(std::string_view title, const LLMUsageTotalsByStage& totalsByStage,
                   const RunLogLineWriter& appendLog);

} // namespace LLMUsageAggregationCoordinator
} // namespace quendral
