#pragma once
// The only code that changes the application's list of operation locks. After
// every change that sorts it, active locks come before finished ones and each
// group is ordered most recently updated first; begin and finish keep at most
// a given number of finished locks, the most recent ones, and every one that
// needs the seller (failed, or done in part) until the seller dismisses it.

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral::AppOperationLockCoordinator {

/// What the application passes as the history limit of finished locks.
inline constexpr int defaultMaxCompletedHistoryCount = 18;

/// The lock beginOperation adds, filled at the call site with designated
/// initialisers: `{.kind = ..., .scope = ..., .title = "...", .isBlocking = true}`.
struct BeginRequest {
    AppOperationKind kind = AppOperationKind::identificationRun;
    AppOperationScope scope{};
    std::string title;
    std::string detail;
    bool isBlocking = false;
    bool isCancelable = false;
    std::optional<std::string> progressLabel;
    std::optional<Uuid> relatedEntityID;
    std::optional<std::string> logPath;
    /// Finished locks the list keeps at most.
    int maxCompletedHistoryCount = defaultMaxCompletedHistoryCount;
};

/// The lock updateOperation changes and the values it replaces; an absent value
/// leaves the lock's own alone.
struct UpdateRequest {
    Uuid operationID{};
    std::optional<std::string> title;
    std::optional<std::string> detail;
    std::optional<AppOperationStatus> status;
    std::optional<std::string> progressLabel;
    std::optional<Uuid> relatedEntityID;
    std::optional<std::string> logPath;
};

/// The lock finishOperation ends, its outcome and the values it replaces; an
/// absent value leaves the lock's own alone, but for the progress label.
struct FinishRequest {
    Uuid operationID{};
    AppOperationStatus status{};
    std::optional<std::string> detail;
    /// The ending's own line; absent: none (the running phase's label goes).
    std::optional<std::string> progressLabel;
    std::optional<Uuid> relatedEntityID;
    std::optional<std::string> logPath;
    /// Finished locks the list keeps at most.
    int maxCompletedHistoryCount = defaultMaxCompletedHistoryCount;
};

/// Adds a running lock with a fresh id, started and updated `now`, then sorts
/// and trims the finished history. Adds the lock even when a blocking lock
/// already covers the scope: callers ask blockingOperation() first. Returns the
/// new lock's id.
Uuid beginOperation(std::vector<AppOperationLock>& operationLocks, const BeginRequest& request, Date now);

/// Replaces each given value of the first lock with that id, sets its update
/// time and sorts; the history is not trimmed. An unknown id leaves the list
/// exactly as it was.
void updateOperation(std::vector<AppOperationLock>& operationLocks, const UpdateRequest& request, Date now);

/// Sets the status (unchecked: `running` leaves the lock active) and the given
/// values of the first lock with that id, sets its update time, sorts and trims
/// the history. An unknown id only trims.
void finishOperation(std::vector<AppOperationLock>& operationLocks, const FinishRequest& request, Date now);

/// A failure told without an operation of its own, as a finished lock
/// (`toldFailure`, in the app's scope) with `title` and the message as its
/// detail: done in part when `partly`, else failed. Returns its id.
Uuid recordToldFailure(std::vector<AppOperationLock>& operationLocks, const std::string& title,
                       const std::string& message, bool partly, Date now);

/// Removes every lock with that id, whatever its status; the others keep their order.
void dismissOperation(std::vector<AppOperationLock>& operationLocks, const Uuid& operationID);

/// The first active blocking lock, in list order, whose scope blocks `scope`:
/// the most recently updated one, since the list is kept in lock order.
std::optional<AppOperationLock> blockingOperation(const std::vector<AppOperationLock>& operationLocks,
                                                  const AppOperationScope& scope);
bool hasBlockingOperation(const std::vector<AppOperationLock>& operationLocks, const AppOperationScope& scope);

} // namespace quendral::AppOperationLockCoordinator
