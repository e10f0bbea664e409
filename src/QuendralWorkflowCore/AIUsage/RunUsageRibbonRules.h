#pragma once
// The usage badges of the run ribbons: which stored report belongs to exactly
// the rows with run results, and the token badges it shows. The item-id sets
// of the stored reports are made once per change of the stored list, so a
// ribbon's redraw only compares sorted id lists.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

enum class RunUsageBadgeKind { input, cached, output };

struct RunUsageBadge {
    RunUsageBadgeKind kind = RunUsageBadgeKind::input;
    /// "Input 1,234".
    std::string text;
    std::string_view symbol;

    friend bool operator==(const RunUsageBadge&, const RunUsageBadge&) = default;
};

namespace RunUsageRibbonRules {

/// Input, then Cached only when at least one token was cached, then Output.
std::vector<RunUsageBadge> runUsageMetricBadges(const RunUsageReport& report);

/// The stored reports' item ids, each as a sorted list without repeats.
class ReportItemSets {
public:
    ReportItemSets() = default;
    explicit ReportItemSets(const std::vector<RunUsageReport>& reports);

    /// The position of the first report (stored order: the latest first)
    /// whose items are exactly `rowIDs` as a set; nothing for no rows.
    std::optional<std::size_t> matchingReportPosition(std::vector<Uuid> rowIDs) const;

private:
    std::vector<std::vector<Uuid>> itemIDs_;
};

} // namespace RunUsageRibbonRules

} // namespace quendral
