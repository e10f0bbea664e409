#pragma once
// The controls above the saved-drafts list and the published history (search,
// one filter, a date window, a sort) and the rules that turn the full list
// into the one shown: filter, then a stable sort. Readiness is not computed
// here; the saved pane asks a provider, which the caller backs with a table.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/EnumTable.h"

namespace quendral {

enum class SavedDraftReadinessFilter { all, ready, needsAttention };
inline constexpr auto savedDraftReadinessFilterTable = makeEnumTable<SavedDraftReadinessFilter>(
    EnumCase<SavedDraftReadinessFilter>{SavedDraftReadinessFilter::all, "all"},
    EnumCase<SavedDraftReadinessFilter>{SavedDraftReadinessFilter::ready, "ready"},
    EnumCase<SavedDraftReadinessFilter>{SavedDraftReadinessFilter::needsAttention, "needsAttention"});
inline constexpr auto allSavedDraftReadinessFilters = savedDraftReadinessFilterTable.allCases();
/// "All Readiness", "Ready Only", "Needs Attention".
std::string_view displayName(SavedDraftReadinessFilter filter);

enum class DraftListDateFilter { allTime, last7Days, last30Days, last90Days };
inline constexpr auto draftListDateFilterTable = makeEnumTable<DraftListDateFilter>(
    EnumCase<DraftListDateFilter>{DraftListDateFilter::allTime, "allTime"},
    EnumCase<DraftListDateFilter>{DraftListDateFilter::last7Days, "last7Days"},
    EnumCase<DraftListDateFilter>{DraftListDateFilter::last30Days, "last30Days"},
    EnumCase<DraftListDateFilter>{DraftListDateFilter::last90Days, "last90Days"});
inline constexpr auto allDraftListDateFilters = draftListDateFilterTable.allCases();
/// "All Time", "Last 7 Days", "Last 30 Days", "Last 90 Days".
std::string_view displayName(DraftListDateFilter filter);

enum class SavedDraftSortMode { newestFirst, oldestFirst, titleAZ, readyFirst };
inline constexpr auto savedDraftSortModeTable = makeEnumTable<SavedDraftSortMode>(
    EnumCase<SavedDraftSortMode>{SavedDraftSortMode::newestFirst, "newestFirst"},
    EnumCase<SavedDraftSortMode>{SavedDraftSortMode::oldestFirst, "oldestFirst"},
    EnumCase<SavedDraftSortMode>{SavedDraftSortMode::titleAZ, "titleAZ"},
    EnumCase<SavedDraftSortMode>{SavedDraftSortMode::readyFirst, "readyFirst"});
inline constexpr auto allSavedDraftSortModes = savedDraftSortModeTable.allCases();
/// "Newest First", "Oldest First", "Title A-Z", "Ready First".
std::string_view displayName(SavedDraftSortMode mode);

enum class PublishedDraftEnvironmentFilter { all, production, sandbox };
inline constexpr auto publishedDraftEnvironmentFilterTable = makeEnumTable<PublishedDraftEnvironmentFilter>(
    EnumCase<PublishedDraftEnvironmentFilter>{PublishedDraftEnvironmentFilter::all, "all"},
    EnumCase<PublishedDraftEnvironmentFilter>{PublishedDraftEnvironmentFilter::production, "production"},
    EnumCase<PublishedDraftEnvironmentFilter>{PublishedDraftEnvironmentFilter::sandbox, "sandbox"});
inline constexpr auto allPublishedDraftEnvironmentFilters = publishedDraftEnvironmentFilterTable.allCases();
/// What the history's menu offers: the sandbox stays a full case, but this
/// build does not offer it.
inline constexpr std::array<PublishedDraftEnvironmentFilter, 2>
    publishedDraftEnvironmentFiltersAvailableInCurrentBuild = {PublishedDraftEnvironmentFilter::all,
                                                               PublishedDraftEnvironmentFilter::production};
/// "All Environments", "Live", "Sandbox (Dev)".
std::string_view displayName(PublishedDraftEnvironmentFilter filter);

enum class PublishedDraftSortMode { newestFirst, oldestFirst, titleAZ, environment };
inline constexpr auto publishedDraftSortModeTable = makeEnumTable<PublishedDraftSortMode>(
    EnumCase<PublishedDraftSortMode>{PublishedDraftSortMode::newestFirst, "newestFirst"},
    EnumCase<PublishedDraftSortMode>{PublishedDraftSortMode::oldestFirst, "oldestFirst"},
    EnumCase<PublishedDraftSortMode>{PublishedDraftSortMode::titleAZ, "titleAZ"},
    EnumCase<PublishedDraftSortMode>{PublishedDraftSortMode::environment, "environment"});
inline constexpr auto allPublishedDraftSortModes = publishedDraftSortModeTable.allCases();
/// "Latest Publish", "Oldest Publish", "Title A-Z", "Environment".
std::string_view displayName(PublishedDraftSortMode mode);

/// Each written as its raw value; any other text is a read error.
void to_json(nlohmann::json& json, const SavedDraftReadinessFilter& value);
void from_json(const nlohmann::json& json, SavedDraftReadinessFilter& value);
void to_json(nlohmann::json& json, const DraftListDateFilter& value);
void from_json(const nlohmann::json& json, DraftListDateFilter& value);
void to_json(nlohmann::json& json, const SavedDraftSortMode& value);
void from_json(const nlohmann::json& json, SavedDraftSortMode& value);
void to_json(nlohmann::json& json, const PublishedDraftEnvironmentFilter& value);
void from_json(const nlohmann::json& json, PublishedDraftEnvironmentFilter& value);
void to_json(nlohmann::json& json, const PublishedDraftSortMode& value);
void from_json(const nlohmann::json& json, PublishedDraftSortMode& value);

// ---------------------------------------------------------------------------
// Search and date window, shared by both panes

/// The query split at every character that is neither a letter nor a number,
/// each piece lower-cased and kept to its letters, marks and numbers; empty
/// pieces dropped, repeats kept.
std::vector<std::string> draftListNormalizedSearchTokens(std::string_view query);
/// Every token occurs in the search text (a record's fields as
/// `draftListMatchesSearchQuery` joins them).
bool draftListTextHasAllTokens(std::string_view searchText, const std::vector<std::string>& tokens);
/// Every token of the query occurs in the fields, each lower-cased and kept to
/// its letters, marks and numbers, joined by one space (so no token spans two
/// fields). A query without tokens matches everything.
bool draftListMatchesSearchQuery(std::string_view query, const std::vector<std::string>& fields);
/// The date is at or after `now` moved back by the window's calendar days in
/// the current time zone (the same wall-clock time, across daylight saving).
bool draftListMatchesRelativeDate(Date date, DraftListDateFilter filter, Date now);

/// "5 total", or "2 of 5 shown"; no grouping, no singular form.
std::string draftListResultsBadgeText(int totalCount, int filteredCount);

// ---------------------------------------------------------------------------
// Saved drafts

/// What the saved list's search matches one draft against: its title, item,
/// SKU, category, identifier, run type and photo names, lowercased, keeping
/// letters and digits.
std::string savedDraftListSearchText(const SavedListingDraft& draft);

/// Must answer the same for one draft throughout a call: the sort relies on it.
using SavedDraftReadinessProvider = std::function<SavedDraftListingReadiness(const SavedListingDraft& draft)>;

struct SavedDraftsPaneState {
    /// As typed; never trimmed in place.
    std::string searchText{};
    SavedDraftReadinessFilter readinessFilter = SavedDraftReadinessFilter::all;
    DraftListDateFilter dateFilter = DraftListDateFilter::allTime;
    SavedDraftSortMode sortMode = SavedDraftSortMode::newestFirst;

    /// Changes whenever a control changes (a trailing space included).
    std::string controlStateKey() const;
    /// A non-blank search, a filter, a date window or a sort other than the default.
    bool hasActiveFilters() const;

    /// What places one draft in the list.
    struct ListPlace {
        bool ready = false;
        Date createdAt{};
        std::string title;
        /// In store order, which settles every other tie.
        std::size_t position = 0;
    };
    /// True when every draft these controls list, the controls `before`
    /// listed too, and in the same order: only the search differs, each of
    /// its earlier tokens lies inside one of its tokens now, and no date
    /// window moves with the clock. The list made `before` can then be
    /// narrowed instead of every draft filtered and sorted again.
    bool narrows(const SavedDraftsPaneState& before) const;
    /// True when this sort lists `a` before `b`, as `filteredDraftPositions`
    /// orders them: one draft can be placed again without sorting every
    /// draft. Not for the title sort, whose order is its own.
    bool listsBefore(const ListPlace& a, const ListPlace& b) const;
    static std::string resultsBadgeText(int totalCount, int filteredCount)
    {
        return draftListResultsBadgeText(totalCount, filteredCount);
    }
    void reset() { *this = SavedDraftsPaneState{}; }

    /// The positions in `drafts` (store order) of the drafts shown, in display
    /// order. The provider is asked once for each draft the search and the
    /// date window keep, and only while the readiness filter or the sort
    /// reads the answer.
    std::vector<std::size_t> filteredDraftPositions(const std::vector<SavedListingDraft>& drafts,
                                                    const SavedDraftReadinessProvider& readinessProvider,
                                                    Date now) const;
    /// The same, with each draft's `savedDraftListSearchText` worked out
    /// beforehand: `searchTexts[i]` belongs to `drafts[i]`. A list of 5,000
    /// drafts is searched on every keystroke, and the drafts rarely change.
    std::vector<std::size_t> filteredDraftPositions(const std::vector<SavedListingDraft>& drafts,
                                                    const std::vector<std::string_view>& searchTexts,
                                                    const SavedDraftReadinessProvider& readinessProvider,
                                                    Date now) const;
    /// The drafts shown, in display order: pointers into `drafts`, valid while
    /// it lives unchanged (copying 5,000 drafts costs more than the filter).
    std::vector<const SavedListingDraft*> filteredDrafts(const std::vector<SavedListingDraft>& drafts,
                                                         const SavedDraftReadinessProvider& readinessProvider,
                                                         Date now) const;

    friend bool operator==(const SavedDraftsPaneState&, const SavedDraftsPaneState&) = default;
};

// ---------------------------------------------------------------------------
// Published history

/// What the history's search, filters and sort read of one record, worked out
/// once per record so that a keystroke only scans prepared texts.
struct PublishedDraftListEntry {
    /// The record's searchable fields, each lower-cased and kept to its
    /// letters, marks and numbers, joined by one space.
    std::string searchText{};
    /// `listPaneDisplayTitle`.
    std::string title{};
    Date lastPublishedAt{};
    /// The latest publish's environment; none without a publish.
    std::optional<EbayEnvironment> latestEnvironment{};

    friend bool operator==(const PublishedDraftListEntry&, const PublishedDraftListEntry&) = default;
};

/// The entry of one record: title, identified item, the snapshot's SKU,
/// category path and id, identifier type and value, every publish's listing
/// id, offer id, SKU and environment name, the run type and the photos'
/// original file names.
PublishedDraftListEntry publishedDraftListEntry(const PublishedDraftRecord& record);

struct PublishedDraftsPaneState {
    /// As typed; never trimmed in place.
    std::string searchText{};
    PublishedDraftEnvironmentFilter environmentFilter = PublishedDraftEnvironmentFilter::all;
    DraftListDateFilter dateFilter = DraftListDateFilter::allTime;
    PublishedDraftSortMode sortMode = PublishedDraftSortMode::newestFirst;

    std::string controlStateKey() const;
    bool hasActiveFilters() const;
    static std::string resultsBadgeText(int totalCount, int filteredCount)
    {
        return draftListResultsBadgeText(totalCount, filteredCount);
    }
    void reset() { *this = PublishedDraftsPaneState{}; }

    /// The positions in `records` (store order) of the records shown, in display order.
    std::vector<std::size_t> filteredDraftPositions(const std::vector<PublishedDraftRecord>& records, Date now) const;
    /// The same over entries prepared once per record (one per record, in store order).
    std::vector<std::size_t> filteredEntryPositions(const std::vector<PublishedDraftListEntry>& entries,
                                                    Date now) const;
    /// Pointers into `records`, valid while it lives unchanged.
    std::vector<const PublishedDraftRecord*> filteredDrafts(const std::vector<PublishedDraftRecord>& records,
                                                            Date now) const;

    friend bool operator==(const PublishedDraftsPaneState&, const PublishedDraftsPaneState&) = default;

private:
    /// Only the latest publish counts; a record without one passes only `all`.
    bool matchesEnvironment(const std::optional<EbayEnvironment>& latestEnvironment) const;
};

} // namespace quendral
