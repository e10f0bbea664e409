#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace quendral::AppOperationLockCoordinator {

namespace {

/// Active before finished, then latest update first. The sort is stable, so
/// locks with equal times keep their order from one change to the next.
void sortOperationLocks(std::vector<AppOperationLock>& locks)
{
    std::stable_sort(locks.begin(), locks.end(), [](const AppOperationLock& a, const AppOperationLock& b) {
        const bool aActive = a.isActive();
        const bool bActive = b.isActive();
        if (aActive != bActive) return aActive;
        return a.updatedAt > b.updatedAt;
    });
}

void trimCompletedOperationHistory(std::vector<AppOperationLock>& locks, int maxCount)
{
    std::vector<AppOperationLock> active;
    std::vector<AppOperationLock> finished;
    for (AppOperationLock& lock : locks) {
        (lock.isActive() ? active : finished).push_back(std::move(lock));
    }
    std::stable_sort(finished.begin(), finished.end(),
                     [](const AppOperationLock& a, const AppOperationLock& b) { return a.updatedAt > b.updatedAt; });
    const std::size_t keep = static_cast<std::size_t>(std::max(maxCount, 0));
    if (finished.size() > keep) finished.resize(keep);

    active.insert(active.end(), std::make_move_iterator(finished.begin()), std::make_move_iterator(finished.end()));
    locks = std::move(active);
    sortOperationLocks(locks);
}

AppOperationLock* findLock(std::vector<AppOperationLock>& locks, const Uuid& operationID)
{
    auto it = std::find_if(locks.begin(), locks.end(),
                           [&](const AppOperationLock& lock) { return lock.id == operationID; });
    return it == locks.end() ? nullptr : &*it;
}

} // namespace

Uuid beginOperation(std::vector<AppOperationLock>& operationLocks, AppOperationKind kind,
                    const AppOperationScope& scope, const std::string& title, const std::string& detail,
                    bool isBlocking, bool isCancelable, const std::optional<std::string>& progressLabel,
                    const std::optional<Uuid>& relatedEntityID, const std::optional<std::string>& logPath, Date now,
                    int maxCompletedHistoryCount)
{
    AppOperationLock lock;
    lock.id = Uuid::random();
    lock.kind = kind;
    lock.scope = scope;
    lock.title = title;
    lock.detail = detail;
    lock.isBlocking = isBlocking;
    lock.isCancelable = isCancelable;
    lock.startedAt = now;
    lock.updatedAt = now;
    lock.status = AppOperationStatus::running();
    lock.progressLabel = progressLabel;
    lock.relatedEntityID = relatedEntityID;
    lock.logPath = logPath;

    const Uuid id = lock.id;
    operationLocks.push_back(std::move(lock));
    sortOperationLocks(operationLocks);
    trimCompletedOperationHistory(operationLocks, maxCompletedHistoryCount);
    return id;
}

void updateOperation(std::vector<AppOperationLock>& operationLocks, const Uuid& operationID,
                     const std::optional<std::string>& title, const std::optional<std::string>& detail,
                     const std::optional<AppOperationStatus>& status, const std::optional<std::string>& progressLabel,
                     const std::optional<Uuid>& relatedEntityID, const std::optional<std::string>& logPath, Date now)
{
    AppOperationLock* lock = findLock(operationLocks, operationID);
    if (!lock) return;
    if (title) lock->title = *title;
    if (detail) lock->detail = *detail;
    if (status) lock->status = *status;
    if (progressLabel) lock->progressLabel = progressLabel;
    if (relatedEntityID) lock->relatedEntityID = relatedEntityID;
    if (logPath) lock->logPath = logPath;
    lock->updatedAt = now;
    sortOperationLocks(operationLocks);
}

void finishOperation(std::vector<AppOperationLock>& operationLocks, const Uuid& operationID,
                     const AppOperationStatus& status, const std::optional<std::string>& detail,
                     const std::optional<std::string>& progressLabel, const std::optional<Uuid>& relatedEntityID,
                     const std::optional<std::string>& logPath, Date now, int maxCompletedHistoryCount)
{
    AppOperationLock* lock = findLock(operationLocks, operationID);
    if (!lock) {
        trimCompletedOperationHistory(operationLocks, maxCompletedHistoryCount);
        return;
    }
    if (detail) lock->detail = *detail;
    lock->status = status;
    if (progressLabel) lock->progressLabel = progressLabel;
    if (relatedEntityID) lock->relatedEntityID = relatedEntityID;
    if (logPath) lock->logPath = logPath;
    lock->updatedAt = now;
    sortOperationLocks(operationLocks);
    trimCompletedOperationHistory(operationLocks, maxCompletedHistoryCount);
}

void dismissOperation(std::vector<AppOperationLock>& operationLocks, const Uuid& operationID)
{
    std::erase_if(operationLocks, [&](const AppOperationLock& lock) { return lock.id == operationID; });
}

std::optional<AppOperationLock> blockingOperation(const std::vector<AppOperationLock>& operationLocks,
                                                  const AppOperationScope& scope)
{
    for (const AppOperationLock& lock : operationLocks) {
        if (lock.isBlocking && lock.isActive() && lock.scope.blocks(scope)) return lock;
    }
    return std::nullopt;
}

bool hasBlockingOperation(const std::vector<AppOperationLock>& operationLocks, const AppOperationScope& scope)
{
    return blockingOperation(operationLocks, scope).has_value();
}

} // namespace quendral::AppOperationLockCoordinator
