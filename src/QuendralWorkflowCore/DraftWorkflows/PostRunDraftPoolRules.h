#pragma once
// The draft queue after a Draft Builder run, as rules: when the queue is on
// screen, which row it keeps selected, the unedited listing of a row (built
// from the run result, the run's draft defaults and the category's shape),
// whether the seller changed a row, the price texts of a card, the select-all
// state, and when the queue's preparation after a run goes on waiting for
// its cards. The queue's order and which rows may be ticked are the
// workspace sync rules (WorkspaceChangeRules). Pure.

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftFields/DraftRunDefaultsRules.h"

namespace quendral {

struct RowRunResult;
struct ListingEditorDraft;

namespace PostRunDraftPoolRules {

/// The queue shows in the Draft Builder or Fast ID workspace while it is
/// collapsed to the results of a run of that workspace's own preset.
bool shouldShowPostRunListingWorkspace(MainScreenMode mode, bool isPostRunCollapseMode,
                                       const std::optional<RunPresetID>& postRunWorkflowPresetID);

/// The expanded row once the shown queue must have one: kept while the queue
/// shows it, else the first display row, else none. Unchanged while the queue
/// is not shown.
std::optional<Uuid> ensuredPostRunSelection(bool isShown, const std::optional<Uuid>& expandedRunRowID,
                                            const std::vector<Uuid>& displayRowIDs);

/// The category edit metadata of a trimmed category id; none when unknown.
using CategoryMetadataLookup = std::function<std::optional<DraftCategoryEditMetadata>(const std::string& categoryID)>;

/// The unedited listing of a row: the draft its result proposes, with the
/// run's draft defaults laid over it, then reshaped for its category.
ListingEditorSnapshot postRunFallbackSnapshot(const RowRunResult& result,
                                              const DraftSnapshotRules::RunDraftDefaults& defaults,
                                              const CategoryMetadataLookup& categoryMetadata);

/// An edited draft (none: the row was never edited) that differs from the unedited listing.
bool hasPostRunDraftChanges(const ListingEditorDraft* editedDraft, const ListingEditorSnapshot& fallbackSnapshot);

/// A queue card's suggested price: the preferred of the result's three
/// prices, "-" when all are blank, formatted as currency when it is a number
/// not written with "$".
std::string preferredSuggestedPriceText(const RowRunResult& result);
/// A card's price: the trimmed raw value, `fallback` when blank, as currency
/// when it is a number not written with "$".
std::string draftPoolPriceDisplayText(std::string_view rawValue, std::string_view fallback);
/// The amount as currency in the current locale with two digits; "$%.2f" when the locale gives none.
std::string currencyText(double amount);

/// False without selectable rows; else whether the selection is exactly them.
bool areAllDraftPoolRowsSelected(const std::set<Uuid>& selectedRowIDs, const std::vector<Uuid>& selectableRowIDs);

// --- Preparing the queue after a run -----------------------------------------------------

/// The preparation waits for the queue's cards at most this many polls, this far apart.
inline constexpr int hydrationMaximumRefreshPolls = 80;
inline constexpr std::chrono::milliseconds hydrationRefreshPollInterval{50};

struct HydrationContinueRequest {
    bool isCancelled = false;
    /// The preparation that currently owns the hydrating flag.
    std::optional<Uuid> currentTaskID{};
    Uuid taskID{};
    bool isPostRunListingWorkspaceShown = false;
    bool isRunningRows = false;
};

/// Not cancelled, still the current preparation, the queue on screen and no run going.
bool shouldContinueHydration(const HydrationContinueRequest& request);

/// The wait for the cards ends when the preparation may not go on, when the
/// cards are built, or after the last poll (`pollsDone` counts the polls slept).
bool shouldKeepWaitingForListingEntries(bool mayContinue, bool isRefreshRunning, int pollsDone);

} // namespace PostRunDraftPoolRules
} // namespace quendral
