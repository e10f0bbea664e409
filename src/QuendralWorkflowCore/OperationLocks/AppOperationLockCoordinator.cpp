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

/// A failure the seller has not dismissed stays, however many operations end
/// after it: the history drops only what the seller needs nothing more of.
void trimCompletedOperationHistory(std::vector<AppOperationLock>& locks, int maxCount)
{
    std::vector<AppOperationLock> active;
    std::vector<AppOperationLock> finished;
    for (AppOperationLock& lock : locks) {
        (lock.isActive() || lock.needsAttention() ? active : finished).push_back(std::move(lock));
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

Uuid beginOperation(std::vector<AppOperationLock>& operationLocks, const BeginRequest& request, Date now)
{
    AppOperationLock lock;
    lock.id = Uuid::random();
    lock.kind = request.kind;
    lock.scope = request.scope;
    lock.title = request.title;
    lock.detail = request.detail;
    lock.isBlocking = request.isBlocking;
    lock.isCancelable = request.isCancelable;
    lock.startedAt = now;
    lock.updatedAt = now;
    lock.status = AppOperationStatus::running();
    lock.progressLabel = request.progressLabel;
    lock.relatedEntityID = request.relatedEntityID;
    lock.logPath = request.logPath;

    const Uuid id = lock.id;
    operationLocks.push_back(std::move(lock));
    sortOperationLocks(operationLocks);
    trimCompletedOperationHistory(operationLocks, request.maxCompletedHistoryCount);
    return id;
}

void updateOperation(std::vector<AppOperationLock>& operationLocks, const UpdateRequest& request, Date now)
{
    AppOperationLock* lock = findLock(operationLocks, request.operationID);
    if (!lock) return;
    if (request.title) lock->title = *request.title;
    if (request.detail) lock->detail = *request.detail;
    if (request.status) lock->status = *request.status;
    if (request.progressLabel) lock->progressLabel = request.progressLabel;
    if (request.relatedEntityID) lock->relatedEntityID = request.relatedEntityID;
    if (request.logPath) lock->logPath = request.logPath;
    lock->updatedAt = now;
    sortOperationLocks(operationLocks);
}

void finishOperation(std::vector<AppOperationLock>& operationLocks, const FinishRequest& request, Date now)
{
    AppOperationLock* lock = findLock(operationLocks, request.operationID);
    if (!lock) {
        trimCompletedOperationHistory(operationLocks, request.maxCompletedHistoryCount);
        return;
    }
    if (request.detail) lock->detail = *request.detail;
    lock->status = request.status;
    // The label told the phase the work was in ("Refreshing item
    // specifics..."): beside the ending's status word it would say the work
    // goes on. An ending that has a line of its own gives it.
    lock->progressLabel = request.progressLabel;
    if (request.relatedEntityID) lock->relatedEntityID = request.relatedEntityID;
    if (request.logPath) lock->logPath = request.logPath;
    lock->updatedAt = now;
    sortOperationLocks(operationLocks);
    trimCompletedOperationHistory(operationLocks, request.maxCompletedHistoryCount);
}

Uuid recordToldFailure(std::vector<AppOperationLock>& operationLocks, const std::string& title,
                       const std::string& message, bool partly, Date now)
{
    const Uuid id = beginOperation(
        operationLocks,
        {.kind = AppOperationKind::toldFailure, .scope = AppOperationScope::app(), .title = title, .detail = message},
        now);
    finishOperation(operationLocks,
                    {.operationID = id,
                     .status = partly ? AppOperationStatus::partlySucceeded({}) : AppOperationStatus::failed({})},
                    now);
    return id;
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
