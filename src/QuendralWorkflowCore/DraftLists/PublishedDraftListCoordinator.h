#pragma once
// The published history's selections (the record shown, the records ticked),
// which photo the detail pane previews per record, and the two bulk actions:
// copying records back into Saved Drafts and deleting them, each worded for
// the history's status line.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftLists/DraftPaneModels.h"

namespace quendral {

/// Ids are published record ids.
struct PublishedDraftListPresentationResult {
    PublishedDraftEnvironmentFilter environmentFilter = PublishedDraftEnvironmentFilter::all;
    std::optional<Uuid> selectedDraftID{};
    std::set<Uuid> selectedBulkIDs{};
    std::optional<std::string> statusMessage{};
    bool shouldHideDeleteConfirmation = false;

    friend bool operator==(const PublishedDraftListPresentationResult&,
                           const PublishedDraftListPresentationResult&) = default;
};

struct PublishedDraftDuplicateConfirmationResult {
    std::vector<Uuid> pendingDraftIDs{};
    bool shouldShowConfirmation = false;
    std::optional<std::string> statusMessage{};

    friend bool operator==(const PublishedDraftDuplicateConfirmationResult&,
                           const PublishedDraftDuplicateConfirmationResult&) = default;
};

struct PublishedDraftDuplicateExecutionRequest {
    /// The records to copy when given, even as an empty list; else the ticked ones.
    std::optional<std::vector<Uuid>> targetDraftIDs{};
    std::set<Uuid> selectedDraftIDs{};
};

struct PublishedDraftDuplicateExecutionResult {
    std::string statusMessage;

    friend bool operator==(const PublishedDraftDuplicateExecutionResult&,
                           const PublishedDraftDuplicateExecutionResult&) = default;
};

struct PublishedDraftDeleteExecutionRequest {
    std::set<Uuid> selectedDraftIDs{};
};

struct PublishedDraftDeleteExecutionResult {
    std::optional<std::string> statusMessage{};
    bool shouldClearSelection = false;
    bool shouldHideConfirmation = false;

    friend bool operator==(const PublishedDraftDeleteExecutionResult&,
                           const PublishedDraftDeleteExecutionResult&) = default;
};

struct PublishedDraftStateSyncResult {
    std::set<Uuid> selectedBulkIDs{};
    std::vector<Uuid> pendingDuplicateIDs{};
    /// Record id to the id of the photo previewed.
    std::map<Uuid, Uuid> previewImageSelections{};
    bool shouldHideDuplicateConfirmation = false;
    bool shouldHideDeleteConfirmation = false;

    friend bool operator==(const PublishedDraftStateSyncResult&, const PublishedDraftStateSyncResult&) = default;
};

namespace PublishedDraftListCoordinator {

inline constexpr std::string_view selectAtLeastOneMessage = "Select at least one published listing.";

struct ListPresentationRequest {
    PublishedDraftEnvironmentFilter currentEnvironmentFilter = PublishedDraftEnvironmentFilter::all;
    std::vector<PublishedDraftEnvironmentFilter> allowedEnvironmentFilters{};
    std::vector<Uuid> filteredDraftIDs{};
    std::set<Uuid> visibleDraftIDs{};
    std::optional<Uuid> currentSelectedDraftID{};
    std::set<Uuid> selectedBulkIDs{};
    std::optional<std::string> currentStatusMessage{};
};

struct StateSyncRequest {
    std::set<Uuid> validDraftIDs{};
    std::set<Uuid> selectedBulkIDs{};
    std::vector<Uuid> pendingDuplicateIDs{};
    std::map<Uuid, Uuid> previewImageSelections{};
};

struct DuplicateDependencies {
    /// The store's copy into Saved Drafts, called once; the new drafts' ids.
    std::function<std::vector<Uuid>(const std::vector<Uuid>& recordIDs)> duplicatePublishedDraftsToSavedDrafts;
};

struct DeleteDependencies {
    std::function<int()> publishedDraftCount;
    /// The store's record delete, called once with every id.
    std::function<void(const std::vector<Uuid>& recordIDs)> deletePublishedDrafts;
};

std::optional<Uuid> syncSelection(const std::vector<Uuid>& filteredDraftIDs,
                                  const std::optional<Uuid>& currentSelectedDraftID);

/// A filter the build does not offer falls back to `all`; ticks on hidden
/// records go; an emptied bulk selection clears the status text and closes
/// the delete confirmation.
PublishedDraftListPresentationResult syncListPresentation(const ListPresentationRequest& request);

std::set<Uuid> toggleBulkSelection(const std::set<Uuid>& currentSelection, const Uuid& draftID);
std::set<Uuid> toggleSelectAll(const std::set<Uuid>& currentSelection, const std::set<Uuid>& visibleDraftIDs);

PublishedDraftDuplicateConfirmationResult presentDuplicateConfirmation(
    const std::optional<std::vector<Uuid>>& targetDraftIDs, const std::set<Uuid>& selectedDraftIDs);

/// "Duplicated 2 published listings to Saved Drafts.", counting the drafts made.
PublishedDraftDuplicateExecutionResult duplicateDrafts(const PublishedDraftDuplicateExecutionRequest& request,
                                                       const DuplicateDependencies& dependencies);

/// "Deleted 2 published listings.", counting the records that went, not the
/// ids asked for.
PublishedDraftDeleteExecutionResult deleteDrafts(const PublishedDraftDeleteExecutionRequest& request,
                                                 const DeleteDependencies& dependencies);

/// Ticks, pending duplicates (order and repeats kept) and previews kept to
/// existing records; each confirmation closed when nothing is left for it.
PublishedDraftStateSyncResult syncState(const StateSyncRequest& request);

} // namespace PublishedDraftListCoordinator
} // namespace quendral
