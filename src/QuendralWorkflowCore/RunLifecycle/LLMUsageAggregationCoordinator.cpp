#include "QuendralWorkflowCore/RunLifecycle/LLMUsageAggregationCoordinator.h"

#include <algorithm>
#include <string>

namespace quendral::LLMUsageAggregationCoordinator {

namespace {

// Logs the call and builds its record; false when the usage counts nothing.
bool prepareUsageRecord(const RecordRequest& request, std::optional<LLMBillableUsageRecord>& billable)
{
    if (!request.usage || !request.usage->hasAnyValues()) return false;
    if (request.appendLog) {
        request.appendLog("LLM Usage [" + std::string(logLabel(request.stage)) + "]: " + request.usage->logSummary());
    }
    billable = LLMBillableUsageRecord::fromUsage(*request.usage, request.recordedAt);
    return true;
}

void addUsageToTotals(const RecordRequest& request, const std::optional<LLMBillableUsageRecord>& billable,
                      LLMUsageTotals& totals)
{
    if (billable) totals.billableUsageRecords.push_back(*billable);
    totals.totalsByStage[request.stage].record(request.usage);
}

std::string usageSummaryLine(std::string_view title, std::string_view label, const LLMTokenUsageAccumulator& totals)
{
    const std::optional<LLMTokenUsage> usage = totals.summarizedUsage();
    if (!usage) return {};
    return "LLM Token Summary [" + std::string(title) + " | " + std::string(label) +
           "]: calls=" + std::to_string(totals.requestCount) + ", " + usage->logSummary();
}

} // namespace

void record(const RecordRequest& request, LLMUsageTotals& totals)
{
    std::optional<LLMBillableUsageRecord> billable;
    if (!prepareUsageRecord(request, billable)) return;
    addUsageToTotals(request, billable, totals);
}

void record(const RecordRequest& request, GroupAndRunTotals totals)
{
    std::optional<LLMBillableUsageRecord> billable;
    if (!prepareUsageRecord(request, billable)) return;
    addUsageToTotals(request, billable, totals.group);
    addUsageToTotals(request, billable, totals.run);
}

void merge(const LLMUsageTotals& source, LLMUsageTotals& target)
{
    for (const auto& [stage, accumulator] : source.totalsByStage) target.totalsByStage[stage].merge(accumulator);
    target.billableUsageRecords.insert(target.billableUsageRecords.end(), source.billableUsageRecords.begin(),
                                       source.billableUsageRecords.end());
}

void appendSummary(std::string_view title, const LLMUsageTotalsByStage& totalsByStage,
                   const RunLogLineWriter& appendLog)
{
    std::vector<std::pair<LLMUsageStage, const LLMTokenUsageAccumulator*>> selected;
    for (const auto& [stage, accumulator] : totalsByStage) {
        if (accumulator.requestCount >= 1) selected.emplace_back(stage, &accumulator);
    }
    if (selected.empty() || !appendLog) return;
    std::stable_sort(selected.begin(), selected.end(),
                     [](const auto& a, const auto& b) { return a.second->totalTokens > b.second->totalTokens; });

    LLMTokenUsageAccumulator total;
    for (const auto& entry : selected) total.merge(*entry.second);
    if (std::string line = usageSummaryLine(title, "Total", total); !line.empty()) appendLog(line);
    for (const auto& [stage, accumulator] : selected) {
        if (std::string line = usageSummaryLine(title, logLabel(stage), *accumulator); !line.empty()) appendLog(line);
    }
}

} // namespace quendral::LLMUsageAggregationCoordinator
