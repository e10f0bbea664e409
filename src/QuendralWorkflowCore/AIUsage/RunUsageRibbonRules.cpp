#include "QuendralWorkflowCore/AIUsage/RunUsageRibbonRules.h"

#include <algorithm>

#include "QuendralWorkflowCore/AIUsage/RunUsageTexts.h"

namespace quendral::RunUsageRibbonRules {

std::vector<RunUsageBadge> runUsageMetricBadges(const RunUsageReport& report)
{
    std::vector<RunUsageBadge> badges;
    badges.push_back({.kind = RunUsageBadgeKind::input,
                      .text = "Input " + runUsageTokenText(report.standardInputTokens()),
                      .symbol = "arrow.down.left.circle.fill"});
    if (report.cachedInputTokens() >= 1) {
        badges.push_back({.kind = RunUsageBadgeKind::cached,
                          .text = "Cached " + runUsageTokenText(report.cachedInputTokens()),
                          .symbol = "square.stack.3d.up.fill"});
    }
    badges.push_back({.kind = RunUsageBadgeKind::output,
                      .text = "Output " + runUsageTokenText(report.billableOutputTokens),
                      .symbol = "arrow.up.right.circle.fill"});
    return badges;
}

namespace {

void sortUniqueIDs(std::vector<Uuid>& ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

} // namespace

ReportItemSets::ReportItemSets(const std::vector<RunUsageReport>& reports)
{
    itemIDs_.reserve(reports.size());
    for (const RunUsageReport& report : reports) {
        std::vector<Uuid> ids;
        ids.reserve(report.items.size());
        for (const RunUsageItemSummary& item : report.items) ids.push_back(item.itemID);
        sortUniqueIDs(ids);
        itemIDs_.push_back(std::move(ids));
    }
}

std::optional<std::size_t> ReportItemSets::matchingReportPosition(std::vector<Uuid> rowIDs) const
{
    sortUniqueIDs(rowIDs);
    if (rowIDs.empty()) return std::nullopt;
    for (std::size_t position = 0; position < itemIDs_.size(); ++position) {
        if (itemIDs_[position] == rowIDs) return position;
    }
    return std::nullopt;
}

} // namespace quendral::RunUsageRibbonRules
