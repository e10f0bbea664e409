#pragma once
// The ticks on the draft pool after a Draft Builder run: kept to the rows
// that can still be selected, one row or all rows ticked, the ticked rows
// deleted; and each time, which of the pool's three status texts and which
// bulk-publish queue marks survive. While selected drafts are being
// published the seller's ticks are frozen.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// Ids are run row ids.
struct DraftPoolSelectionUpdateResult {
    std::set<Uuid> selectedRowIDs{};
    std::optional<std::string> massUpdateStatusMessage{};
    std::optional<std::string> bulkPublishStatusMessage{};
    std::optional<std::string> bulkPublishProgressMessage{};
    std::set<Uuid> queuedPublishRowIDs{};

    friend bool operator==(const DraftPoolSelectionUpdateResult&, const DraftPoolSelectionUpdateResult&) = default;
};

struct DraftPoolDeleteExecutionRequest {
    std::set<Uuid> selectedRowIDs{};
};

struct DraftPoolDeleteExecutionResult {
    bool shouldClearSelection = false;
    bool shouldHideDeleteConfirmation = false;
    std::optional<std::string> massUpdateStatusMessage{};
    std::optional<std::string> bulkPublishStatusMessage{};
    std::optional<std::string> bulkPublishProgressMessage{};
    std::set<Uuid> queuedPublishRowIDs{};

    friend bool operator==(const DraftPoolDeleteExecutionResult&, const DraftPoolDeleteExecutionResult&) = default;
};

namespace DraftPoolSelectionCoordinator {

struct SyncRequest {
    /// The rows shown whose run result lets them be selected.
    std::set<Uuid> validSelectableRowIDs{};
    std::set<Uuid> currentSelection{};
    bool isPublishingSelectedDrafts = false;
    std::optional<std::string> currentMassUpdateStatusMessage{};
    std::optional<std::string> currentBulkPublishStatusMessage{};
    std::optional<std::string> currentBulkPublishProgressMessage{};
    std::set<Uuid> currentQueuedPublishRowIDs{};
};

struct ToggleRowRequest {
    std::set<Uuid> currentSelection{};
    Uuid rowID{};
    bool isPublishingSelectedDrafts = false;
};

struct ToggleSelectAllRequest {
    std::set<Uuid> currentSelection{};
    std::set<Uuid> selectableRowIDs{};
    bool isPublishingSelectedDrafts = false;
};

struct DeleteDependencies {
    /// The store's removal of run rows, called once with every id.
    std::function<void(const std::vector<Uuid>& rowIDs)> removeRowsAfterDraftSave;
};

/// The selection kept to selectable rows, even while publishing. The texts and
/// queue stay while something is selected or a publish runs; otherwise only
/// the bulk-publish status text stays.
DraftPoolSelectionUpdateResult syncSelection(const SyncRequest& request);

/// One row ticked or unticked (frozen while publishing); every text and the
/// queue cleared in both cases.
DraftPoolSelectionUpdateResult toggleRowSelection(const ToggleRowRequest& request);

/// Exactly the selectable rows, or none when exactly those were ticked; frozen
/// while publishing or with nothing selectable. Texts and queue cleared.
DraftPoolSelectionUpdateResult toggleSelectAll(const ToggleSelectAllRequest& request);

/// Removes the ticked rows in one call; nothing at all for an empty selection.
DraftPoolDeleteExecutionResult deleteRows(const DraftPoolDeleteExecutionRequest& request,
                                          const DeleteDependencies& dependencies);

} // namespace DraftPoolSelectionCoordinator
} // namespace quendral
