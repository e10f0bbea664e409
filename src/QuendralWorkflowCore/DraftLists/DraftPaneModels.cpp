#include "QuendralWorkflowCore/DraftLists/DraftPaneModels.h"

#include <algorithm>
#include <functional>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsPaneModels.h"

namespace quendral {

QUENDRAL_JSON_ENUM(SavedDraftReadinessFilter, savedDraftReadinessFilterTable)
QUENDRAL_JSON_ENUM(DraftListDateFilter, draftListDateFilterTable)
QUENDRAL_JSON_ENUM(SavedDraftSortMode, savedDraftSortModeTable)
QUENDRAL_JSON_ENUM(PublishedDraftEnvironmentFilter, publishedDraftEnvironmentFilterTable)
QUENDRAL_JSON_ENUM(PublishedDraftSortMode, publishedDraftSortModeTable)

namespace {

/// Appends the field lower-cased and kept to its letters, marks and numbers.
/// Most fields are ASCII, where that is a byte loop; the search runs over
/// every draft on every keystroke.
void appendDraftListSearchField(std::string& searchText, std::string_view field)
{
    if (!text::isAscii(field)) {
        searchText += text::keepingAlphanumerics(text::lowercased(field));
        return;
    }
    for (char c : field) {
        const char lower = text::asciiLowercased(c);
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9')) searchText += lower;
    }
}

std::string draftListSearchText(const std::vector<std::string>& fields)
{
    std::string searchText;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (index > 0) searchText += ' ';
        appendDraftListSearchField(searchText, fields[index]);
    }
    return searchText;
}

/// Nothing for `allTime`: every date is inside.
std::optional<Date> draftListDateCutoff(DraftListDateFilter filter, Date now)
{
    switch (filter) {
    case DraftListDateFilter::allTime: return std::nullopt;
    case DraftListDateFilter::last7Days: return date::addingDays(now, -7);
    case DraftListDateFilter::last30Days: return date::addingDays(now, -30);
    case DraftListDateFilter::last90Days: return date::addingDays(now, -90);
    }
    return std::nullopt;
}

std::string draftListJoinedWithSpaces(const std::vector<std::string>& parts) { return text::join(parts, " "); }

std::string draftListImageFilenamesText(const std::vector<SavedDraftImage>& images)
{
    std::vector<std::string> names;
    names.reserve(images.size());
    for (const auto& image : images) names.push_back(image.originalFilename);
    return draftListJoinedWithSpaces(names);
}

/// What a sort compares of one kept record, worked out once.
struct DraftListSortEntry {
    std::size_t position = 0;
    Date date{};
    /// Ready drafts, or the environment rank of a published record.
    int group = 0;
    std::string title;
};

bool draftListTitleBefore(const DraftListSortEntry& a, const DraftListSortEntry& b)
{
    return text::localizedCaseInsensitiveCompare(a.title, b.title) < 0;
}

/// One sort mode of either pane.
struct DraftListSortOrder {
    /// Title alone, then input order.
    bool byTitleOnly = false;
    /// The group (readiness or environment) before the date.
    bool byGroupFirst = false;
    bool newestFirst = true;
};

/// Below zero when `a` comes first, above when `b` does, zero on a tie: by
/// group where the order reads it, then by date.
int draftListGroupAndDateOrder(DraftListSortOrder order, int groupA, Date dateA, int groupB, Date dateB)
{
    if (order.byGroupFirst && groupA != groupB) return groupA < groupB ? -1 : 1;
    if (dateA != dateB) return (order.newestFirst ? dateA > dateB : dateA < dateB) ? -1 : 1;
    return 0;
}

DraftListSortOrder savedDraftSortOrder(SavedDraftSortMode mode)
{
    return {.byTitleOnly = mode == SavedDraftSortMode::titleAZ,
            .byGroupFirst = mode == SavedDraftSortMode::readyFirst,
            .newestFirst = mode != SavedDraftSortMode::oldestFirst};
}

/// The title of the record at an input position, for entries made without one.
using DraftListTitleAt = std::function<std::string(std::size_t position)>;

/// Sorts by group and date, then by title where those tie. Without
/// `titleAt` every entry carries its title; with it, titles are made only
/// for the entries that tie, which in a real list are few.
std::vector<std::size_t> draftListSortedPositions(std::vector<DraftListSortEntry> entries, DraftListSortOrder order,
                                                  const DraftListTitleAt& titleAt = nullptr)
{
    const bool byTitleOnly = order.byTitleOnly;
    std::vector<std::size_t> positions;
    positions.reserve(entries.size());
    if (byTitleOnly && titleAt) {
        for (auto& entry : entries) entry.title = titleAt(entry.position);
    }
    if (byTitleOnly) {
        std::vector<std::string> titles;
        titles.reserve(entries.size());
        for (const auto& entry : entries) titles.push_back(entry.title);
        for (std::size_t index : text::localizedCaseInsensitiveOrder(titles))
            positions.push_back(entries[index].position);
        return positions;
    }
    const auto groupAndDateOrder = [order](const DraftListSortEntry& a, const DraftListSortEntry& b) {
        return draftListGroupAndDateOrder(order, a.group, a.date, b.group, b.date);
    };
    const auto groupAndDateBefore = [&](const DraftListSortEntry& a, const DraftListSortEntry& b) {
        return groupAndDateOrder(a, b) < 0;
    };
    if (!titleAt) {
        std::stable_sort(entries.begin(), entries.end(), [&](const DraftListSortEntry& a, const DraftListSortEntry& b) {
            if (const int decision = groupAndDateOrder(a, b); decision != 0) return decision < 0;
            return draftListTitleBefore(a, b);
        });
    } else {
        // Stable throughout, so this orders exactly as one sort by group, date and title.
        std::stable_sort(entries.begin(), entries.end(), groupAndDateBefore);
        for (auto first = entries.begin(); first != entries.end();) {
            const auto last = std::find_if(first + 1, entries.end(), [&](const DraftListSortEntry& entry) {
                return groupAndDateBefore(*first, entry);
            });
            if (last - first > 1) {
                for (auto tied = first; tied != last; ++tied) tied->title = titleAt(tied->position);
                std::stable_sort(first, last, draftListTitleBefore);
            }
            first = last;
        }
    }
    for (const auto& entry : entries) positions.push_back(entry.position);
    return positions;
}

template <class Record>
std::vector<const Record*> draftListRecordsAt(const std::vector<Record>& records,
                                              const std::vector<std::size_t>& positions)
{
    std::vector<const Record*> shown;
    shown.reserve(positions.size());
    for (std::size_t position : positions) shown.push_back(&records[position]);
    return shown;
}

} // namespace

std::string_view displayName(SavedDraftReadinessFilter filter)
{
    switch (filter) {
    case SavedDraftReadinessFilter::all: return "All Readiness";
    case SavedDraftReadinessFilter::ready: return "Ready Only";
    case SavedDraftReadinessFilter::needsAttention: return "Needs Attention";
    }
    return {};
}

std::string_view displayName(DraftListDateFilter filter)
{
    switch (filter) {
    case DraftListDateFilter::allTime: return "All Time";
    case DraftListDateFilter::last7Days: return "Last 7 Days";
    case DraftListDateFilter::last30Days: return "Last 30 Days";
    case DraftListDateFilter::last90Days: return "Last 90 Days";
    }
    return {};
}

std::string_view displayName(SavedDraftSortMode mode)
{
    switch (mode) {
    case SavedDraftSortMode::newestFirst: return "Newest First";
    case SavedDraftSortMode::oldestFirst: return "Oldest First";
    case SavedDraftSortMode::titleAZ: return "Title A-Z";
    case SavedDraftSortMode::readyFirst: return "Ready First";
    }
    return {};
}

std::string_view displayName(PublishedDraftEnvironmentFilter filter)
{
    switch (filter) {
    case PublishedDraftEnvironmentFilter::all: return "All Environments";
    case PublishedDraftEnvironmentFilter::production: return "Live";
    case PublishedDraftEnvironmentFilter::sandbox: return "Sandbox (Dev)";
    }
    return {};
}

std::string_view displayName(PublishedDraftSortMode mode)
{
    switch (mode) {
    case PublishedDraftSortMode::newestFirst: return "Latest Publish";
    case PublishedDraftSortMode::oldestFirst: return "Oldest Publish";
    case PublishedDraftSortMode::titleAZ: return "Title A-Z";
    case PublishedDraftSortMode::environment: return "Environment";
    }
    return {};
}

bool draftListTextHasAllTokens(std::string_view searchText, const std::vector<std::string>& tokens)
{
    return std::all_of(tokens.begin(), tokens.end(), [&searchText](const std::string& token) {
        return searchText.find(token) != std::string_view::npos;
    });
}

std::vector<std::string> draftListNormalizedSearchTokens(std::string_view query)
{
    // The same tokens as the live listings table: one search rule for every list.
    return sellerActiveListingsNormalizedSearchTokens(query);
}

bool draftListMatchesSearchQuery(std::string_view query, const std::vector<std::string>& fields)
{
    const auto tokens = draftListNormalizedSearchTokens(query);
    return tokens.empty() || draftListTextHasAllTokens(draftListSearchText(fields), tokens);
}

bool draftListMatchesRelativeDate(Date date, DraftListDateFilter filter, Date now)
{
    const auto cutoff = draftListDateCutoff(filter, now);
    return !cutoff || date >= *cutoff;
}

std::string draftListResultsBadgeText(int totalCount, int filteredCount)
{
    if (filteredCount != totalCount)
        return std::to_string(filteredCount) + " of " + std::to_string(totalCount) + " shown";
    return std::to_string(totalCount) + " total";
}

// ---------------------------------------------------------------------------
// Saved drafts

std::string SavedDraftsPaneState::controlStateKey() const
{
    return searchText + "|" + std::string(savedDraftReadinessFilterTable.raw(readinessFilter)) + "|" +
           std::string(draftListDateFilterTable.raw(dateFilter)) + "|" +
           std::string(savedDraftSortModeTable.raw(sortMode));
}

bool SavedDraftsPaneState::hasActiveFilters() const
{
    // A sort other than the default counts too.
    return !text::isBlank(searchText) || readinessFilter != SavedDraftReadinessFilter::all ||
           dateFilter != DraftListDateFilter::allTime || sortMode != SavedDraftSortMode::newestFirst;
}

bool SavedDraftsPaneState::narrows(const SavedDraftsPaneState& before) const
{
    if (readinessFilter != before.readinessFilter || dateFilter != before.dateFilter || sortMode != before.sortMode ||
        dateFilter != DraftListDateFilter::allTime) {
        return false;
    }
    const std::vector<std::string> tokens = draftListNormalizedSearchTokens(searchText);
    return std::ranges::all_of(draftListNormalizedSearchTokens(before.searchText), [&](const std::string& earlier) {
        return std::ranges::any_of(tokens,
                                   [&](const std::string& token) { return token.find(earlier) != std::string::npos; });
    });
}

bool SavedDraftsPaneState::listsBefore(const ListPlace& a, const ListPlace& b) const
{
    const int decision = draftListGroupAndDateOrder(savedDraftSortOrder(sortMode), a.ready ? 0 : 1, a.createdAt,
                                                    b.ready ? 0 : 1, b.createdAt);
    if (decision != 0) return decision < 0;
    if (const int titles = text::localizedCaseInsensitiveCompare(a.title, b.title); titles != 0) return titles < 0;
    return a.position < b.position;
}

std::string savedDraftListSearchText(const SavedListingDraft& draft)
{
    const auto& snapshot = draft.editorSnapshot;
    return draftListSearchText({draft.listPaneDisplayTitle(), draft.identifiedItem, snapshot.sku, snapshot.categoryPath,
                                snapshot.categoryID, snapshot.identifierType, snapshot.identifierValue,
                                draft.sourceRunTypeName, draftListImageFilenamesText(draft.images)});
}

std::vector<std::size_t> SavedDraftsPaneState::filteredDraftPositions(
    const std::vector<SavedListingDraft>& drafts, const SavedDraftReadinessProvider& readinessProvider, Date now) const
{
    if (draftListNormalizedSearchTokens(searchText).empty())
        return filteredDraftPositions(drafts, {}, readinessProvider, now);
    std::vector<std::string> texts;
    texts.reserve(drafts.size());
    for (const auto& draft : drafts) texts.push_back(savedDraftListSearchText(draft));
    return filteredDraftPositions(drafts, std::vector<std::string_view>(texts.begin(), texts.end()), readinessProvider,
                                  now);
}

std::vector<std::size_t> SavedDraftsPaneState::filteredDraftPositions(
    const std::vector<SavedListingDraft>& drafts, const std::vector<std::string_view>& searchTexts,
    const SavedDraftReadinessProvider& readinessProvider, Date now) const
{
    const auto tokens = draftListNormalizedSearchTokens(searchText);
    const auto cutoff = draftListDateCutoff(dateFilter, now);
    // A readiness answer is a copy of every issue of the draft: asked only
    // where the filter or the sort reads it.
    const bool readsReadiness = readinessFilter != SavedDraftReadinessFilter::all ||
                                sortMode == SavedDraftSortMode::readyFirst;
    std::vector<DraftListSortEntry> kept;
    kept.reserve(drafts.size());
    for (std::size_t position = 0; position < drafts.size(); ++position) {
        const auto& draft = drafts[position];
        if (!tokens.empty()) {
            const std::string_view text = position < searchTexts.size() ? searchTexts[position] : std::string_view{};
            if (!draftListTextHasAllTokens(text, tokens)) continue;
        }
        if (cutoff && draft.createdAt < *cutoff) continue;
        const bool ready = readsReadiness && readinessProvider(draft).isReady();
        if (readinessFilter == SavedDraftReadinessFilter::ready && !ready) continue;
        if (readinessFilter == SavedDraftReadinessFilter::needsAttention && ready) continue;
        kept.push_back({.position = position, .date = draft.createdAt, .group = ready ? 0 : 1, .title = {}});
    }
    return draftListSortedPositions(std::move(kept), savedDraftSortOrder(sortMode), [&drafts](std::size_t position) {
        return drafts[position].listPaneDisplayTitle();
    });
}

std::vector<const SavedListingDraft*> SavedDraftsPaneState::filteredDrafts(
    const std::vector<SavedListingDraft>& drafts, const SavedDraftReadinessProvider& readinessProvider, Date now) const
{
    return draftListRecordsAt(drafts, filteredDraftPositions(drafts, readinessProvider, now));
}

// ---------------------------------------------------------------------------
// Published history

std::string PublishedDraftsPaneState::controlStateKey() const
{
    return searchText + "|" + std::string(publishedDraftEnvironmentFilterTable.raw(environmentFilter)) + "|" +
           std::string(draftListDateFilterTable.raw(dateFilter)) + "|" +
           std::string(publishedDraftSortModeTable.raw(sortMode));
}

bool PublishedDraftsPaneState::hasActiveFilters() const
{
    return !text::isBlank(searchText) || environmentFilter != PublishedDraftEnvironmentFilter::all ||
           dateFilter != DraftListDateFilter::allTime || sortMode != PublishedDraftSortMode::newestFirst;
}

bool PublishedDraftsPaneState::matchesEnvironment(const std::optional<EbayEnvironment>& latestEnvironment) const
{
    if (environmentFilter == PublishedDraftEnvironmentFilter::all) return true;
    if (!latestEnvironment) return false;
    const auto wanted = environmentFilter == PublishedDraftEnvironmentFilter::production ? EbayEnvironment::production
                                                                                         : EbayEnvironment::sandbox;
    return *latestEnvironment == wanted;
}

PublishedDraftListEntry publishedDraftListEntry(const PublishedDraftRecord& record)
{
    std::vector<std::string> listingIDs, offerIDs, skus, environments;
    for (const auto& event : record.publishEvents) {
        listingIDs.push_back(event.listingID);
        offerIDs.push_back(event.offerID);
        skus.push_back(event.sku);
        environments.emplace_back(displayName(event.environment));
    }
    const auto& snapshot = record.editorSnapshot;
    std::string title = record.listPaneDisplayTitle();
    const std::vector<std::string> fields = {title,
                                             record.identifiedItem,
                                             snapshot.sku,
                                             snapshot.categoryPath,
                                             snapshot.categoryID,
                                             snapshot.identifierType,
                                             snapshot.identifierValue,
                                             draftListJoinedWithSpaces(listingIDs),
                                             draftListJoinedWithSpaces(offerIDs),
                                             draftListJoinedWithSpaces(skus),
                                             draftListJoinedWithSpaces(environments),
                                             record.sourceRunTypeName,
                                             draftListImageFilenamesText(record.images)};
    const auto latest = record.latestPublishEvent();
    return {.searchText = draftListSearchText(fields),
            .title = std::move(title),
            .lastPublishedAt = record.lastPublishedAt,
            .latestEnvironment = latest ? std::optional<EbayEnvironment>(latest->environment) : std::nullopt};
}

std::vector<std::size_t> PublishedDraftsPaneState::filteredDraftPositions(
    const std::vector<PublishedDraftRecord>& records, Date now) const
{
    std::vector<PublishedDraftListEntry> entries;
    entries.reserve(records.size());
    for (const auto& record : records) entries.push_back(publishedDraftListEntry(record));
    return filteredEntryPositions(entries, now);
}

std::vector<std::size_t> PublishedDraftsPaneState::filteredEntryPositions(
    const std::vector<PublishedDraftListEntry>& entries, Date now) const
{
    const auto tokens = draftListNormalizedSearchTokens(searchText);
    const auto cutoff = draftListDateCutoff(dateFilter, now);
    std::vector<DraftListSortEntry> kept;
    for (std::size_t position = 0; position < entries.size(); ++position) {
        const auto& entry = entries[position];
        if (!tokens.empty() && !draftListTextHasAllTokens(entry.searchText, tokens)) continue;
        if (!matchesEnvironment(entry.latestEnvironment)) continue;
        if (cutoff && entry.lastPublishedAt < *cutoff) continue;
        const int environmentRank = !entry.latestEnvironment                                  ? 2
                                    : *entry.latestEnvironment == EbayEnvironment::production ? 0
                                                                                              : 1;
        kept.push_back(
            {.position = position, .date = entry.lastPublishedAt, .group = environmentRank, .title = entry.title});
    }
    return draftListSortedPositions(std::move(kept), {.byTitleOnly = sortMode == PublishedDraftSortMode::titleAZ,
                                                      .byGroupFirst = sortMode == PublishedDraftSortMode::environment,
                                                      .newestFirst = sortMode != PublishedDraftSortMode::oldestFirst});
}

std::vector<const PublishedDraftRecord*> PublishedDraftsPaneState::filteredDrafts(
    const std::vector<PublishedDraftRecord>& records, Date now) const
{
    return draftListRecordsAt(records, filteredDraftPositions(records, now));
}

} // namespace quendral
