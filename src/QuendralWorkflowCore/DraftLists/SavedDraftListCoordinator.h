#pragma once
// The two selections over the saved-drafts list, the draft shown in the
// detail editor and the drafts ticked for bulk actions, kept consistent with
// the filtered list and with the store's drafts; ticking, select all, and
// deleting the ticked drafts.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// Ids are saved draft ids.
struct SavedDraftListPresentationResult {
    std::optional<Uuid> selectedDraftID{};
    std::set<Uuid> selectedBulkIDs{};
    std::optional<std::string> massUpdateStatusMessage{};
    std::optional<std::string> bulkPublishStatusMessage{};
    /// Close an open mass-update confirmation or sheet: its selection is gone.
    bool shouldHideMassUpdateConfirmation = false;
    bool shouldHideMassUpdateSheet = false;

    friend bool operator==(const SavedDraftListPresentationResult&, const SavedDraftListPresentationResult&) = default;
};

struct SavedDraftDeleteExecutionRequest {
    std::set<Uuid> selectedDraftIDs{};
};

struct SavedDraftDeleteExecutionResult {
    bool shouldClearSelection = false;
    bool shouldHideDeleteConfirmation = false;
    std::optional<std::string> massUpdateStatusMessage{};
    std::optional<std::string> bulkPublishStatusMessage{};

    friend bool operator==(const SavedDraftDeleteExecutionResult&, const SavedDraftDeleteExecutionResult&) = default;
};

struct SavedDraftStateSyncResult {
    std::set<Uuid> selectedBulkIDs{};
    std::optional<std::string> massUpdateStatusMessage{};
    bool shouldHideMassUpdateConfirmation = false;
    bool shouldHideMassUpdateSheet = false;

    friend bool operator==(const SavedDraftStateSyncResult&, const SavedDraftStateSyncResult&) = default;
};

namespace SavedDraftListCoordinator {

struct ListPresentationRequest {
    /// The filtered list's ids in display order.
    std::vector<Uuid> filteredDraftIDs{};
    /// The same ids as a set.
    std::set<Uuid> visibleDraftIDs{};
    std::optional<Uuid> currentSelectedDraftID{};
    std::set<Uuid> selectedBulkIDs{};
    std::optional<std::string> currentMassUpdateStatusMessage{};
    std::optional<std::string> currentBulkPublishStatusMessage{};
};

struct DeleteDependencies {
    /// The store's saved-draft delete, called once with every id.
    std::function<void(const std::vector<Uuid>& draftIDs)> deleteSavedDrafts;
};

/// The current draft while it stays listed, else the first listed draft,
/// else none.
std::optional<Uuid> syncSelection(const std::vector<Uuid>& filteredDraftIDs,
                                  const std::optional<Uuid>& currentSelectedDraftID);

/// After every rebuild of the filtered list: ticks on hidden drafts dropped,
/// the current draft kept listed; an emptied bulk selection clears both texts
/// and closes the mass-update confirmation and sheet.
SavedDraftListPresentationResult syncListPresentation(const ListPresentationRequest& request);

std::set<Uuid> toggleBulkSelection(const std::set<Uuid>& currentSelection, const Uuid& draftID);

/// Unticks the visible drafts when all are ticked, else ticks them all; ticks
/// outside the visible set stay. An empty visible set changes nothing.
std::set<Uuid> toggleSelectAll(const std::set<Uuid>& currentSelection, const std::set<Uuid>& visibleDraftIDs);

/// Deletes the ticked drafts in one call; nothing at all for an empty selection.
SavedDraftDeleteExecutionResult deleteDrafts(const SavedDraftDeleteExecutionRequest& request,
                                             const DeleteDependencies& dependencies);

/// Whenever the store's drafts change: ticks kept to existing drafts, the
/// mass-update text always cleared, the sheet closed when no tick is left.
SavedDraftStateSyncResult syncState(const std::set<Uuid>& validDraftIDs, const std::set<Uuid>& selectedBulkIDs);

} // namespace SavedDraftListCoordinator

/// The ids of `selection` that `allowed` holds. Shared by the draft and
/// published list selections.
std::set<Uuid> draftListIntersection(const std::set<Uuid>& selection, const std::set<Uuid>& allowed);
/// The current id while `filteredIDs` holds it, else the first, else none.
std::optional<Uuid> draftListSyncedCurrentID(const std::vector<Uuid>& filteredIDs, const std::optional<Uuid>& current);
/// Select all of the saved and published lists.
std::set<Uuid> draftListToggledSelectAll(const std::set<Uuid>& currentSelection, const std::set<Uuid>& visibleIDs);

} // namespace quendral
