#pragma once
// What the activity centre shows of the operation locks and where it takes
// the seller: the three lists (running, failed, recently finished), the
// one-line summary of the hero bar's bell, which locks may be dismissed, and
// the place an operation belongs to. The lists keep the store's order, which
// the lock coordinator keeps active first and then most recently updated first.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral::ActivityCenterOperations {

/// The recent list shows at most this many finished operations.
inline constexpr std::size_t recentOperationLimit = 8;

enum class Group {
    /// Running, or asked to stop and not yet stopped.
    active,
    /// Failed.
    attention,
    /// Succeeded or cancelled.
    recent,
};

/// Every lock belongs to exactly one group, by its status.
Group group(const AppOperationLock& lock);

std::vector<AppOperationLock> activeOperations(const std::vector<AppOperationLock>& locks);
std::vector<AppOperationLock> attentionOperations(const std::vector<AppOperationLock>& locks);
/// The first `recentOperationLimit` succeeded or cancelled locks, in list order.
std::vector<AppOperationLock> recentOperations(const std::vector<AppOperationLock>& locks);

/// For each lock in list order, the list it is shown in; nothing for a
/// finished lock beyond the recent list's limit.
std::vector<std::optional<Group>> listedGroups(const std::vector<AppOperationLock>& locks);

/// "3 issues" (failures outrank running work), else "2 active", else "Recent activity".
std::string summaryText(const std::vector<AppOperationLock>& locks);

/// Only a finished lock leaves the list: a running one removed here could
/// never be finished or cancelled by its owner.
bool canDismiss(const AppOperationLock& lock);

/// Where revealing an operation takes the main window. The move happens
/// after the panel has closed.
struct RevealTarget {
    std::optional<MainScreenMode> mainScreenMode;
    std::optional<Uuid> selectedSavedDraftID;
    std::optional<Uuid> expandedRunRowID;
    /// A post-run draft is shown in its row, so the post-run collapse mode ends.
    bool endsPostRunCollapseMode = false;
    bool showsEbayAccountDataSheet = false;

    friend bool operator==(const RevealTarget&, const RevealTarget&) = default;
};

/// `workflowPresetID` is the post-run workspace's preset, or, without one,
/// the active run configuration's: it picks the workflow workspace.
RevealTarget revealTarget(const AppOperationLock& lock, RunPresetID workflowPresetID);

} // namespace quendral::ActivityCenterOperations
