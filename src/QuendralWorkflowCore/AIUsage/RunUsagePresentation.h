#pragma once
// What the AI usage screen writes for a report: a history row, the detail
// toolbar's badges, the details' header line, summary cards and metadata, and
// one line per item in item-number order.

#include <cstddef>
#include <string>
#include <vector>

#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"

namespace quendral {

/// The palette role a summary card's value is drawn in.
enum class RunUsageAccent { accent, ink, mutedInk, warning, success };

struct RunUsageSummaryCard {
    std::string title;
    std::string value;
    RunUsageAccent accent = RunUsageAccent::ink;

    friend bool operator==(const RunUsageSummaryCard&, const RunUsageSummaryCard&) = default;
};

struct RunUsageMetadataPair {
    std::string title;
    std::string value;

    friend bool operator==(const RunUsageMetadataPair&, const RunUsageMetadataPair&) = default;
};

/// The nine cells of a history row, in column order.
struct RunUsageHistoryRowTexts {
    std::string ended;
    std::string area;
    std::string action;
    std::string providerModel;
    std::string items;
    std::string input;
    std::string cached;
    std::string output;
    std::string cost;
};

/// The cells of an item row of the details, in column order.
struct RunUsageItemRowTexts {
    std::string number;
    std::string name;
    std::string photos;
    /// "Success" or "Failed".
    std::string status;
    bool isFailed = false;
    std::string input;
    std::string cached;
    std::string output;
    std::string cost;
};

namespace RunUsagePresentation {

RunUsageHistoryRowTexts historyRow(const RunUsageReport& report);

/// The detail toolbar's badges after "All Entries": the area, then "Input",
/// "Cached" (also at 0) and "Output" with their counts.
std::vector<std::string> toolbarBadgeTexts(const RunUsageReport& report);

/// "Fast ID • Ended <date> • OpenAI • gpt-5-mini".
std::string detailSubtitle(const RunUsageReport& report);
/// Area, Action, Context (only with a context), Provider / Model, Items,
/// Input, Cached Input, Output, Estimated Cost.
std::vector<RunUsageSummaryCard> summaryCards(const RunUsageReport& report);
/// Started, Ended, Succeeded, Failed.
std::vector<RunUsageMetadataPair> metadataPairs(const RunUsageReport& report);
/// Cache Read and Cache Write, each only when at least 1; empty without any cache use.
std::vector<RunUsageMetadataPair> cacheMetadataPairs(const RunUsageReport& report);
/// The positions of the report's items by item number, equal numbers in stored order.
std::vector<std::size_t> itemOrder(const RunUsageReport& report);
/// An item's cells; its input follows the report's provider.
RunUsageItemRowTexts itemRow(const RunUsageItemSummary& item, LLMProvider provider);

} // namespace RunUsagePresentation

} // namespace quendral
