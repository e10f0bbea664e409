#pragma once
// The AI usage history's filters: by the time a report ended, by the area of
// the application it came from, by provider and by action; the option lists
// and titles the filter menus show; and which marketplace decides the order
// of day and month in the custom date fields.
//
// A report's area and action id are worked out once per change of the stored
// list (`AIUsageReportFacts`), so a filter change only compares them.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/EnumTable.h"

namespace quendral {

struct EbayAccountDataSnapshot;

enum class AIUsageDateFilterPreset { all, last7Days, last30Days, custom };

inline constexpr auto aiUsageDateFilterPresetTable = makeEnumTable<AIUsageDateFilterPreset>(
    EnumCase<AIUsageDateFilterPreset>{AIUsageDateFilterPreset::all, "all"},
    EnumCase<AIUsageDateFilterPreset>{AIUsageDateFilterPreset::last7Days, "last7Days"},
    EnumCase<AIUsageDateFilterPreset>{AIUsageDateFilterPreset::last30Days, "last30Days"},
    EnumCase<AIUsageDateFilterPreset>{AIUsageDateFilterPreset::custom, "custom"});

inline constexpr std::array<AIUsageDateFilterPreset, 4> allAIUsageDateFilterPresets =
    aiUsageDateFilterPresetTable.allCases();

constexpr std::string_view rawValue(AIUsageDateFilterPreset preset) { return aiUsageDateFilterPresetTable.raw(preset); }
constexpr std::optional<AIUsageDateFilterPreset> aiUsageDateFilterPresetFromRawValue(std::string_view raw)
{
    return aiUsageDateFilterPresetTable.fromRaw(raw);
}
/// "All", "7 Days", "30 Days", "Custom".
std::string_view title(AIUsageDateFilterPreset preset);

enum class AIUsageAreaFilter { all, draftBuilder, fastID, savedDrafts, activeListings, profile };

inline constexpr auto aiUsageAreaFilterTable = makeEnumTable<AIUsageAreaFilter>(
    EnumCase<AIUsageAreaFilter>{AIUsageAreaFilter::all, "all"},
    EnumCase<AIUsageAreaFilter>{AIUsageAreaFilter::draftBuilder, "draftBuilder"},
    EnumCase<AIUsageAreaFilter>{AIUsageAreaFilter::fastID, "fastID"},
    EnumCase<AIUsageAreaFilter>{AIUsageAreaFilter::savedDrafts, "savedDrafts"},
    EnumCase<AIUsageAreaFilter>{AIUsageAreaFilter::activeListings, "activeListings"},
    EnumCase<AIUsageAreaFilter>{AIUsageAreaFilter::profile, "profile"});

inline constexpr std::array<AIUsageAreaFilter, 6> allAIUsageAreaFilters = aiUsageAreaFilterTable.allCases();

constexpr std::string_view rawValue(AIUsageAreaFilter filter) { return aiUsageAreaFilterTable.raw(filter); }
constexpr std::optional<AIUsageAreaFilter> aiUsageAreaFilterFromRawValue(std::string_view raw)
{
    return aiUsageAreaFilterTable.fromRaw(raw);
}
/// "All Areas", else the area's own title ("Draft Builder", ..., "Profile").
std::string_view title(AIUsageAreaFilter filter);
/// Whether a report of `area` passes; `all` passes every area.
bool matches(AIUsageAreaFilter filter, AIUsageArea area);
/// The same for a report, whose missing area counts by its preset.
bool matches(AIUsageAreaFilter filter, const RunUsageReport& report);

/// One entry of the action menu.
struct AIUsageActionFilterOption {
    /// The action id, as `RunUsageReport::resolvedActionID` gives it.
    std::string id;
    /// The action's name, as `RunUsageReport::activityName` gives it.
    std::string title;

    friend bool operator==(const AIUsageActionFilterOption&, const AIUsageActionFilterOption&) = default;
};

/// What the filters compare of one report, worked out once per stored list.
struct AIUsageReportFacts {
    AIUsageArea area = AIUsageArea::draftBuilder;
    std::string actionID;
    LLMProvider provider = LLMProvider::openAI;
    Date endedAt{};

    static AIUsageReportFacts of(const RunUsageReport& report);
};

/// The filter state of one AI usage screen.
struct AIUsageHistoryFilterState {
    AIUsageDateFilterPreset selectedDateFilterPreset = AIUsageDateFilterPreset::all;
    AIUsageAreaFilter selectedAreaFilter = AIUsageAreaFilter::all;
    std::optional<LLMProvider> selectedProviderFilter;
    std::optional<std::string> selectedActionFilterID;
    Date customStartDate{};
    Date customEndDate{};

    /// Every filter off; the custom range from 30 days before `now` to `now`.
    static AIUsageHistoryFilterState initial(Date now);

    friend bool operator==(const AIUsageHistoryFilterState&, const AIUsageHistoryFilterState&) = default;
};

/// The range of end times the date filter lets through: from `lower` (when
/// any) up to, but not including, `upperExclusive` (when any).
struct AIUsageDateBounds {
    std::optional<Date> lower;
    std::optional<Date> upperExclusive;

    bool contains(Date endedAt) const;
};

namespace AIUsageHistoryRules {

/// The date filter's range at `now`: the last 7 or 30 calendar days up to
/// and past now, or the custom range of whole days, its ends swapped when the
/// start lies after the end.
AIUsageDateBounds dateBounds(const AIUsageHistoryFilterState& state, Date now);
/// Whether a report ending at `endedAt` passes the date filter at `now`.
bool matchesDateFilter(const AIUsageHistoryFilterState& state, Date endedAt, Date now);
/// All four filters, with the date range worked out beforehand.
bool passes(const AIUsageHistoryFilterState& state, const AIUsageDateBounds& bounds, const AIUsageReportFacts& facts);
/// The positions of the reports that pass, in stored order.
std::vector<std::size_t> filteredReportPositions(const std::vector<RunUsageReport>& reports,
                                                 const AIUsageHistoryFilterState& state, Date now);

/// The providers of all stored reports, in the order of all providers.
std::vector<LLMProvider> providerOptions(const std::vector<RunUsageReport>& reports);
/// One option per action id of all stored reports, ordered by title
/// (localized, case-insensitive; for equal titles the later report first).
std::vector<AIUsageActionFilterOption> allActionOptions(const std::vector<RunUsageReport>& reports);

/// "All Providers", or the selected provider's short name.
std::string selectedProviderTitle(const AIUsageHistoryFilterState& state);
/// "All Actions", or the title of the option with the selected id ("All
/// Actions" as well when no option has it).
std::string selectedActionTitle(const AIUsageHistoryFilterState& state,
                                const std::vector<AIUsageActionFilterOption>& options);
/// Any of the four filters set; the custom dates alone do not count.
bool hasActiveFilters(const AIUsageHistoryFilterState& state);

/// The marketplace whose date order the custom date fields use: of the
/// first snapshot found for the profile's environment, then production, then
/// sandbox, the trimmed registration marketplace, else the trimmed policies
/// marketplace; nothing when neither is set or no snapshot exists.
std::optional<std::string> aiUsageDateRegistrationMarketplaceID(
    EbayEnvironment effectiveEnvironment,
    const std::function<std::optional<EbayAccountDataSnapshot>(EbayEnvironment)>& cachedEbayAccountData);

/// "1 entry", "0 entries", "1250 entries".
std::string entryCountText(std::size_t count);
/// "Latest " and the newest report's end time.
std::string latestEntryText(Date endedAt);

} // namespace AIUsageHistoryRules

} // namespace quendral
