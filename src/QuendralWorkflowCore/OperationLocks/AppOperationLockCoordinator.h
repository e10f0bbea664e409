#pragma once
// The only code that changes the application's list of operation locks. After
// every change that sorts it, active locks come before finished ones and each
// group is ordered most recently updated first; begin and finish keep at most
// a given number of finished locks, the most recent ones.

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral::AppOperationLockCoordinator {

/// What the application passes as the history limit of finished locks.
inline constexpr int defaultMaxCompletedHistoryCount = 18;

/// Adds a running lock with a fresh id, started and updated `now`, then sorts
/// and trims the finished history. Adds the lock even when a blocking lock
/// already covers the scope: callers ask blockingOperation() first. Returns the
/// new lock's id.
Uuid beginOperation(std::vector<AppOperationLock>& operationLocks, AppOperationKind kind,
                    const AppOperationScope& scope, const std::string& title, const std::string& detail,
                    bool isBlocking, bool isCancelable, const std::optional<std::string>& progressLabel,
                    const std::optional<Uuid>& relatedEntityID, const std::optional<std::string>& logPath, Date now,
                    int maxCompletedHistoryCount);

/// Replaces each given value of the first lock with that id (absent values
/// leave the lock's value alone), sets its update time and sorts; the history
/// is not trimmed. An unknown id leaves the list exactly as it was.
void updateOperation(std::vector<AppOperationLock>& operationLocks, const Uuid& operationID,
                     const std::optional<std::string>& title, const std::optional<std::string>& detail,
                     const std::optional<AppOperationStatus>& status, const std::optional<std::string>& progressLabel,
                     const std::optional<Uuid>& relatedEntityID, const std::optional<std::string>& logPath, Date now);

/// Sets the status (unchecked: `running` leaves the lock active) and the given
/// values of the first lock with that id, sets its update time, sorts and trims
/// the history. An unknown id only trims.
void finishOperation(std::vector<AppOperationLock>& operationLocks, const Uuid& operationID,
                     const AppOperationStatus& status, const std::optional<std::string>& detail,
                     const std::optional<std::string>& progressLabel, const std::optional<Uuid>& relatedEntityID,
                     const std::optional<std::string>& logPath, Date now, int maxCompletedHistoryCount);

/// Removes every lock with that id, whatever its status; the others keep their order.
void dismissOperation(std::vector<AppOperationLock>& operationLocks, const Uuid& operationID);

/// The first active blocking lock, in list order, whose scope blocks `scope`:
/// the most recently updated one, since the list is kept in lock order.
std::optional<AppOperationLock> blockingOperation(const std::vector<AppOperationLock>& operationLocks,
                                                  const AppOperationScope& scope);
bool hasBlockingOperation(const std::vector<AppOperationLock>& operationLocks, const AppOperationScope& scope);

} // namespace quendral::AppOperationLockCoordinator
