#pragma once
// The rules the main window follows when the store or its own state changes:
// which rows the post-run draft queue shows and which of them can be ticked,
// where the expanded row goes when rows disappear, when a post-run session
// ends, and the pruning of id-keyed selections, caches and maps to the ids
// that still exist. Also what exactly changed in a saved-drafts list or a
// working-copy map, so that per-draft values are recomputed for the drafts
// that changed and nothing else.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral::WorkspaceChangeRules {

// ---------------------------------------------------------------------------
// The post-run draft queue

/// The ids of the rows that hold a run result (successful or failed), in row order.
std::vector<Uuid> rowsWithRunResultIDs(const std::vector<ImageRow>& rows,
                                       const std::map<Uuid, RowRunResult>& runResultsByRowID);

/// The queue's order: the sources of saved drafts first, in the saved list's
/// order, then the other rows with results in row order.
std::vector<Uuid> postRunDisplayRowIDs(const std::vector<ImageRow>& rows,
                                       const std::map<Uuid, RowRunResult>& runResultsByRowID,
                                       const std::vector<SavedListingDraft>& savedDrafts);
/// The same from where each source row's first saved draft stands in the saved
/// list (PostRunDraftSaveCoordinator::savedDraftSourcePlaces), kept by the
/// store between changes of the list.
std::vector<Uuid> postRunDisplayRowIDs(const std::vector<ImageRow>& rows,
                                       const std::map<Uuid, RowRunResult>& runResultsByRowID,
                                       const std::map<Uuid, std::size_t>& savedDraftSourcePlaces);

/// The display rows whose stored run result succeeded, in display order.
std::vector<Uuid> draftPoolSelectableRowIDs(const std::vector<Uuid>& displayRowIDs,
                                            const std::map<Uuid, RowRunResult>& runResultsByRowID);

struct ExpandedRowSyncRequest {
    bool hasRows = false;
    bool isPostRunCollapseMode = false;
    bool hasRowsWithRunResults = false;
    std::optional<Uuid> expandedRunRowID{};
    std::vector<Uuid> postRunDisplayRowIDs{};
    bool postRunSessionHadDraftPool = false;
};

struct ExpandedRowSyncResult {
    std::optional<Uuid> expandedRunRowID{};
    bool postRunSessionHadDraftPool = false;

    friend bool operator==(const ExpandedRowSyncResult&, const ExpandedRowSyncResult&) = default;
};

/// Keeps the expanded row on a row the queue shows: nothing expanded without
/// rows (and, outside collapse mode, no draft pool remembered either); in
/// collapse mode a vanished row gives way to the first display row.
ExpandedRowSyncResult syncExpandedRowSelection(const ExpandedRowSyncRequest& request);

/// A session that may end and has no row left to tick ends.
constexpr bool shouldEndPostRunSession(bool canEndTransientPostRunSession, bool hasSelectableRows)
{
    return canEndTransientPostRunSession && !hasSelectableRows;
}

/// The session has had a draft pool once collapse mode shows tickable rows.
constexpr bool shouldMarkDraftPool(bool isPostRunCollapseMode, bool hasSelectableRows)
{
    return isPostRunCollapseMode && hasSelectableRows;
}

enum class CompletedRunStep { beginDraftPoolHydration, refreshListingEntries };

/// After a run: a Draft Builder queue that is on screen and has result rows is
/// prepared; anything else (Fast ID, nothing on screen, no rows) only has its
/// cards refreshed.
CompletedRunStep completedRunStep(bool shouldShowPostRunListingWorkspace, RunPresetID selectedWorkflowPresetID,
                                  bool hasRowsWithRunResults);

/// A category picker stays open while its draft is a row or a saved draft.
bool keepsCategoryPicker(const Uuid& draftID, const std::set<Uuid>& rowIDs, const std::set<Uuid>& savedDraftIDs);

// ---------------------------------------------------------------------------
// Pruning to the ids that still exist

/// Drops the entries whose key `keep` refuses; true when one went.
template <class Map, class Keep>
bool keepEntriesWhere(Map& map, const Keep& keep)
{
    const auto before = map.size();
    std::erase_if(map, [&keep](const auto& entry) { return !keep(entry.first); });
    return map.size() != before;
}

/// Drops the entries whose key `ids` does not hold; true when one went.
template <class Map, class Set>
bool keepEntriesWithKeysIn(Map& map, const Set& ids)
{
    return keepEntriesWhere(map, [&ids](const auto& key) { return ids.contains(key); });
}

/// Drops the members `ids` does not hold; true when one went.
template <class Set, class Ids>
bool keepMembersIn(Set& set, const Ids& ids)
{
    const auto before = set.size();
    std::erase_if(set, [&ids](const auto& member) { return !ids.contains(member); });
    return set.size() != before;
}

// ---------------------------------------------------------------------------
// What changed

/// The keys whose entries were added, removed or changed between the two maps.
template <class Map>
std::set<typename Map::key_type> changedKeys(const Map& previous, const Map& current)
{
    std::set<typename Map::key_type> keys;
    for (const auto& [key, value] : previous) {
        const auto found = current.find(key);
        if (found == current.end() || !(found->second == value)) keys.insert(key);
    }
    for (const auto& entry : current) {
        if (!previous.contains(entry.first)) keys.insert(entry.first);
    }
    return keys;
}

/// The saved-drafts list as ids in list order, each with the store's count at
/// the draft's latest change: equal fingerprints mean an equal list, without
/// holding or comparing the drafts themselves.
using SavedDraftsFingerprint = std::vector<std::pair<Uuid, std::uint64_t>>;

struct SavedDraftsChange {
    /// Drafts added or changed.
    std::set<Uuid> changedIDs{};
    std::set<Uuid> removedIDs{};
    /// The same drafts in another order.
    bool orderChanged = false;

    bool isEmpty() const { return changedIDs.empty() && removedIDs.empty() && !orderChanged; }
    friend bool operator==(const SavedDraftsChange&, const SavedDraftsChange&) = default;
};

SavedDraftsChange savedDraftsChange(const SavedDraftsFingerprint& previous, const SavedDraftsFingerprint& current);

// ---------------------------------------------------------------------------
// Readiness of the saved drafts, kept per draft

/// A draft's readiness, from its working copies where it has them.
using SavedDraftReadinessJudge = std::function<SavedDraftListingReadiness(const SavedListingDraft& draft)>;

/// The readiness map after judging again the drafts `onlyIDs` names (every
/// draft when none) and dropping the entries of drafts that are gone; none
/// when nothing would change, so that the caller keeps the map it shares and
/// filters the list again only when it may differ.
std::optional<std::map<Uuid, SavedDraftListingReadiness>> refreshedSavedDraftReadiness(
    const std::map<Uuid, SavedDraftListingReadiness>& current, const std::vector<SavedListingDraft>& drafts,
    const std::map<Uuid, std::size_t>& draftIndexByID, const std::optional<std::set<Uuid>>& onlyIDs,
    const SavedDraftReadinessJudge& judge);

} // namespace quendral::WorkspaceChangeRules
