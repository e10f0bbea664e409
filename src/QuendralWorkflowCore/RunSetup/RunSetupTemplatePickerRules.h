#pragma once
// What the template picker shows of the saved run setups: the two summary
// lines of a setup, which templates a search and the workflow on screen let
// through, the three orders, the "Last Used" text, and where the selection
// goes when the list changes under it. Plain rules, so the picker's backend
// only wires them to the store.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/EnumTable.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// The picker's orders; the raw value is also the sort button's label.
enum class RunSetupTemplatePickerSortOption { recent, name, pinned };

inline constexpr auto runSetupTemplatePickerSortOptionTable = makeEnumTable<RunSetupTemplatePickerSortOption>(
    EnumCase<RunSetupTemplatePickerSortOption>{RunSetupTemplatePickerSortOption::recent, "Recent"},
    EnumCase<RunSetupTemplatePickerSortOption>{RunSetupTemplatePickerSortOption::name, "Name"},
    EnumCase<RunSetupTemplatePickerSortOption>{RunSetupTemplatePickerSortOption::pinned, "Pinned"});

/// In button order.
inline constexpr std::array<RunSetupTemplatePickerSortOption, 3> allRunSetupTemplatePickerSortOptions =
    runSetupTemplatePickerSortOptionTable.allCases();

constexpr std::string_view rawValue(RunSetupTemplatePickerSortOption option)
{
    return runSetupTemplatePickerSortOptionTable.raw(option);
}
/// Exactly "Recent", "Name" or "Pinned", letter case included; nothing otherwise.
constexpr std::optional<RunSetupTemplatePickerSortOption> runSetupTemplatePickerSortOptionFromRawValue(
    std::string_view raw)
{
    return runSetupTemplatePickerSortOptionTable.fromRaw(raw);
}

namespace RunSetupTemplatePickerRules {

/// The setup's first line: "Fast ID setup" for Fast ID, else its category
/// path, else "eBay category <id>", else "No fixed category defaults".
std::string runSetupConfigurationPrimarySummary(const RunSessionConfiguration& configuration);
/// The setup's details joined by " • ": grouping, descriptions (Draft
/// Builder) or mode (Fast ID), the AI provider when overridden, category
/// suggestions (Fast ID), saved defaults and instructions.
std::string runSetupConfigurationSecondarySummary(const RunSessionConfiguration& configuration);

/// What a search compares, folded once per template.
struct SearchTexts {
    std::string name{};
    std::string primarySummary{};
    std::string secondarySummary{};
};
SearchTexts searchTexts(const RunSetupTemplate& runSetupTemplate);
/// The search as it is compared: trimmed of white space and line breaks,
/// then folded for case and diacritics ("  Café " -> "cafe").
std::string foldedQuery(std::string_view searchText);
/// Whether a template passes: of the filter's preset (when one is set) and,
/// for a non-empty query, holding it in its name or one of its summaries.
bool isListed(const RunSetupTemplate& runSetupTemplate, const SearchTexts& texts,
              const std::optional<RunPresetID>& presetFilter, std::string_view foldedQuery);

/// What the orders compare of one template.
struct SortKey {
    /// Last use, or the last change when never used.
    Date recentDate{};
    bool isPinned = false;
    /// Its name's place among the list's names; equal names share one.
    std::size_t nameRank = 0;
    /// Its place in the store's list: what is left equal keeps that order.
    std::size_t storeIndex = 0;
};
/// The sort keys of the store's list, in its order; each name is collated
/// against the others once.
std::vector<SortKey> sortKeys(const std::vector<RunSetupTemplate>& templates);
/// Strict order: `recent` later dates first, `pinned` pinned first, then
/// by name, then the store's order.
bool sortsBefore(const SortKey& a, const SortKey& b, RunSetupTemplatePickerSortOption option);

/// The templates the picker lists, in its order.
std::vector<RunSetupTemplate> filteredTemplates(const std::vector<RunSetupTemplate>& templates,
                                                const std::optional<RunPresetID>& presetFilter,
                                                std::string_view searchText, RunSetupTemplatePickerSortOption option);

/// Formats "Last Used" for many templates with one pair of formatters: the
/// time alone (hours and minutes) for a date on today's calendar day, else
/// the abbreviated date ("Dec 17, 2026"), in the locale and time zone given
/// (empty: the current ones).
class TimestampLabeler {
public:
    TimestampLabeler(Date now, std::string_view localeID = {}, std::string_view timeZoneID = {});
    std::string operator()(const RunSetupTemplate& runSetupTemplate) const;

private:
    Date now_;
    std::string timeZoneID_;
    date::PatternFormatter time_;
    date::PatternFormatter day_;
};
std::string templatePickerTimestampLabel(const RunSetupTemplate& runSetupTemplate, Date now,
                                         std::string_view localeID = {}, std::string_view timeZoneID = {});

/// The selection once the visible list is `visibleIDs`: kept while visible,
/// else the first visible template, else none. Also the first showing's rule.
std::optional<Uuid> keptSelection(const std::optional<Uuid>& selected, const std::vector<Uuid>& visibleIDs);
/// After `deletedID` was deleted: the selection moves to the first visible
/// template other than it when it was selected, else stays.
std::optional<Uuid> selectionAfterDelete(const std::optional<Uuid>& selected, const Uuid& deletedID,
                                         const std::vector<Uuid>& visibleIDs);

/// "Draft Builder Templates" or "Fast ID Templates" for a filter, else "Use Template".
std::string title(const std::optional<RunPresetID>& presetFilter);
inline constexpr std::string_view subtitle = "Pick a saved setup, then review it in workflow setup.";

struct EmptyState {
    std::string title{};
    std::string message{};
    friend bool operator==(const EmptyState&, const EmptyState&) = default;
};
/// With templates of any preset in the store, "nothing matches"; else "none saved yet".
EmptyState emptyState(bool storeHasTemplates);

inline constexpr std::string_view deleteAlertTitle = "Delete Template?";
/// "This permanently removes the saved workflow template "<name>"."
std::string deleteAlertMessage(std::string_view templateName);

} // namespace RunSetupTemplatePickerRules
} // namespace quendral
