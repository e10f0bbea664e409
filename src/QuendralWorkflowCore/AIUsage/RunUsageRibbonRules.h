#pragma once
// The usage badges of the run ribbons: which stored report belongs to exactly
// the rows with run results, and the token badges it shows. The stored list
// holds thousands of reports and changes at the end of every run, so nothing
// is made per change of it: a lookup passes over every report with fewer
// items than there are rows, and looks into a report's items only then.

#include <cstddef>
#include <memory>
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

/// The stored reports, looked up by their items' ids as a set.
class ReportItemSets {
public:
    ReportItemSets() = default;
    explicit ReportItemSets(std::shared_ptr<const std::vector<RunUsageReport>> reports);
    explicit ReportItemSets(const std::vector<RunUsageReport>& reports);

    /// The position of the first report (stored order: the latest first)
    /// whose items are exactly `rowIDs` as a set; nothing for no rows.
    std::optional<std::size_t> matchingReportPosition(std::vector<Uuid> rowIDs) const;

private:
    std::shared_ptr<const std::vector<RunUsageReport>> reports_;
};

} // namespace RunUsageRibbonRules

} // namespace quendral
