/*
 * Builds the token badges of a run ribbon and finds the stored report whose items are exactly a
 * given set of rows. The lookup sorts the row ids once, discards reports with cheap tests first,
 * and compares full id sets only for those left.
 */
#include "QuendralWorkflowCore/AIUsage/RunUsageRibbonRules.h"

#include <algorithm>
#include <utility>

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

// Brings ids into one canonical form, so that two lists hold the same set exactly when the vectors
// are equal.
void sortUniqueIDs(std::vector<Uuid>& ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

} // namespace

ReportItemSets::ReportItemSets(std::shared_ptr<const std::vector<RunUsageReport>> reports)
    : reports_(std::move(reports))
{
}

// Copies the whole list, so later changes to the caller's vector do not show here; the other
// constructor shares the list without a copy.
ReportItemSets::ReportItemSets(const std::vector<RunUsageReport>& reports)
    : reports_(std::make_shared<const std::vector<RunUsageReport>>(reports))
{
}

std::optional<std::size_t> ReportItemSets::matchingReportPosition(std::vector<Uuid> rowIDs) const
{
    // Needed before the size test and the binary search below: the first counts distinct rows, the
    // second requires sorted ids.
    sortUniqueIDs(rowIDs);
    if (rowIDs.empty() || !reports_) return std::nullopt;
    const std::vector<RunUsageReport>& reports = *reports_;
    for (std::size_t position = 0; position < reports.size(); ++position) {
        const RunUsageItemSummaries& items = reports[position].items;
        // Fewer items than rows cannot cover them; items that all lie among
        // the rows cover them when, without repeats, they are as many.
        if (items.size() < rowIDs.size()) continue;
        const bool inside = std::all_of(items.begin(), items.end(), [&](const RunUsageItemSummary& item) {
            return std::binary_search(rowIDs.begin(), rowIDs.end(), item.itemID);
        });
        if (!inside) continue;
        // Repeated item ids can pass both tests above. Rows A and B against items A and A agree in
        // size and lie inside, but the set {A} is not {A, B}.
        std::vector<Uuid> ids;
        ids.reserve(items.size());
        for (const RunUsageItemSummary& item : items) ids.push_back(item.itemID);
        sortUniqueIDs(ids);
        if (ids == rowIDs) return position;
    }
    return std::nullopt;
}

} // namespace quendral::RunUsageRibbonRules
