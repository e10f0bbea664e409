#pragma once
// Saving the selected rows of the draft queue after a Draft Builder run: the
// queue's display order, the rows that can be saved with their listings, and
// the next values of the view's saving flag, alert, pending request and
// conflict dialog once the save has been started.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftEditing/DraftSaveWorkflowCoordinator.h"

namespace quendral {

struct PostRunDraftSavePreparationResult {
    std::vector<Uuid> rowIDs{};
    /// One per row of `rowIDs`.
    std::map<Uuid, ListingEditorSnapshot> snapshotsByRowID{};

    friend bool operator==(const PostRunDraftSavePreparationResult&,
                           const PostRunDraftSavePreparationResult&) = default;
};

/// The caller assigns every `next` value, so a new start also clears what an
/// earlier attempt left on screen.
struct PostRunDraftSaveStartResult {
    bool nextIsSavingSelectedDrafts = false;
    std::optional<DraftExactDuplicateAlertContext> nextDraftExactDuplicateAlertContext{};
    std::optional<PendingDraftSaveRequest> nextPendingDraftSaveRequest{};
    bool nextShowingDraftSaveConflictDialog = false;
    /// The save to carry out now.
    std::optional<DraftSaveExecutionRequest> executionRequest{};

    friend bool operator==(const PostRunDraftSaveStartResult&, const PostRunDraftSaveStartResult&) = default;
};

namespace PostRunDraftSaveCoordinator {

struct PrepareDependencies {
    std::function<std::optional<RowRunResult>(const Uuid& rowID)> runResultByRowID;
    /// The row's listing as edited in the draft queue, or as the run built it.
    std::function<ListingEditorSnapshot(const Uuid& rowID, const RowRunResult& runResult)> snapshotForEligibleRow;
};

struct StartDependencies {
    /// The draft save workflow's start, over the store.
    std::function<DraftSaveStartOutcome(const std::vector<Uuid>& rowIDs,
                                        const std::map<Uuid, ListingEditorSnapshot>& snapshotsByRowID)>
        startSave;
};

/// Where each source row's first saved draft stands in the saved list.
using SavedDraftSourcePlaces = std::map<Uuid, std::size_t>;
SavedDraftSourcePlaces savedDraftSourcePlaces(const std::vector<Uuid>& savedDraftSourceRowIDs);

/// Every queue row once: the sources of saved drafts first, in the saved list's
/// order, then the others in queue order.
std::vector<Uuid> orderedDisplayRowIDs(const std::vector<Uuid>& queueRowIDs,
                                       const std::vector<Uuid>& savedDraftSourceRowIDs);
/// The same from the saved list's places, which a caller may keep between changes of the list.
std::vector<Uuid> orderedDisplayRowIDs(const std::vector<Uuid>& queueRowIDs,
                                       const SavedDraftSourcePlaces& sourcePlaces);

/// The selected rows in display order; rows the queue no longer shows are dropped.
std::vector<Uuid> orderedSelectedRowIDs(const std::set<Uuid>& selectedRowIDs, const std::vector<Uuid>& displayRowIDs);

/// The selected rows that ran successfully, in order, with their listings;
/// nothing when none is left.
std::optional<PostRunDraftSavePreparationResult> prepareSelectedRows(const std::vector<Uuid>& selectedRowIDs,
                                                                     const PrepareDependencies& dependencies);

struct StartRequest {
    std::vector<Uuid> rowIDs{};
    std::map<Uuid, ListingEditorSnapshot> snapshotsByRowID{};
    /// A save of selected drafts is already running.
    bool isAlreadySaving = false;
};

/// Nothing, without starting, while a save is running (a second click).
std::optional<PostRunDraftSaveStartResult> startSave(const StartRequest& request,
                                                     const StartDependencies& dependencies);

} // namespace PostRunDraftSaveCoordinator
} // namespace quendral
