// Seller workspace changes that wait for saves of rows as drafts still
// copying photos into the workspace the change leaves. The wait is a
// worker's: the UI thread goes on drawing and taking clicks, shows the wait
// as a blocking lock, and can cancel the saves it waits for.

#include "QuendralMornex/Store/AppStore.h"

#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralMornex/StoreShared/SellerWorkspaceWrites.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

namespace quendral {

namespace Locks = AppOperationLockCoordinator;

namespace {

bool stopAskedFor(const std::vector<AppOperationLock>& locks, const Uuid& lockID)
{
    for (const AppOperationLock& lock : locks) {
        if (lock.id == lockID) return lock.status.kind == AppOperationStatus::Kind::cancelRequested;
    }
    return false;
}

} // namespace

void AppStore::onUiThreadOnceDraftSavesSettle(const AsyncJobs::Context& context, const std::function<void()>& work)
{
    // Read and written on the UI thread only, inside this job's hops.
    std::optional<Uuid> waitLockID;
    try {
        for (;;) {
            sellerWorkspaceWrites_->waitWhileCopying(context.token(), [&](const DraftSaveWaitRules::Copying& copying) {
                context.onUiThread([&] { showDraftSaveWait(waitLockID, copying); });
            });
            // A save begun since the wait ended is waited for as well.
            const bool ran = context.onUiThread([&] {
                if (sellerWorkspaceWrites_->copying()) return false;
                endDraftSaveWait(waitLockID, false);
                work();
                return true;
            });
            if (ran) return;
        }
    } catch (...) {
        if (waitLockID) {
            try {
                context.onUiThread([&] { endDraftSaveWait(waitLockID, true); });
            } catch (...) {
                // The store has closed: its locks go with it.
            }
        }
        throw;
    }
}

void AppStore::changeSellerWorkspaceOnceDraftSavesSettle(std::function<void()> change,
                                                         std::function<void(std::exception_ptr)> finished)
{
    if (!sellerWorkspaceWrites_->copying()) {
        std::exception_ptr error;
        try {
            change();
        } catch (...) {
            error = std::current_exception();
        }
        finished(error);
        return;
    }
    jobs_->start(
        [this, change = std::move(change)](const AsyncJobs::Context& context) {
            onUiThreadOnceDraftSavesSettle(context, change);
        },
        [finished] { finished(nullptr); }, [finished](std::exception_ptr error) { finished(std::move(error)); });
}

void AppStore::cancelAwaitedDraftSaves(const Uuid& waitLockID)
{
    std::vector<AppOperationLock> locks = operationLocks_;
    Locks::updateOperation(locks,
                           {.operationID = waitLockID,
                            .status = AppOperationStatus::cancelRequested(),
                            .progressLabel = DraftSaveWaitRules::cancelingLabel},
                           now());
    setOperationLocks(std::move(locks));
    sellerWorkspaceWrites_->cancelCopying();
}

void AppStore::finishDraftSavesBeforeWorkspaceChange()
{
    // Every caller waits for the copies first (onUiThreadOnceDraftSavesSettle);
    // this holds the line for one that did not.
    if (sellerWorkspaceWrites_->copying()) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, "Wait for the drafts being saved to finish before changing the seller workspace.");
    }
    sellerWorkspaceWrites_->finishCopied();
}

void AppStore::showDraftSaveWait(std::optional<Uuid>& lockID, const DraftSaveWaitRules::Copying& copying)
{
    std::vector<AppOperationLock> locks = operationLocks_;
    if (!lockID) {
        lockID = Locks::beginOperation(locks, DraftSaveWaitRules::waitLock(copying), now());
    } else {
        // Once asked to stop, the lock says so until the wait ends.
        if (stopAskedFor(locks, *lockID)) return;
        Locks::updateOperation(locks, {.operationID = *lockID, .progressLabel = DraftSaveWaitRules::progressLabel(copying)},
                               now());
    }
    setOperationLocks(std::move(locks));
}

void AppStore::endDraftSaveWait(std::optional<Uuid>& lockID, bool stopped)
{
    if (!lockID) return;
    std::vector<AppOperationLock> locks = operationLocks_;
    stopped = stopped || stopAskedFor(locks, *lockID);
    Locks::finishOperation(locks,
                           {.operationID = *lockID,
                            .status = stopped ? AppOperationStatus::canceled() : AppOperationStatus::succeeded(),
                            .progressLabel = stopped ? DraftSaveWaitRules::canceledLabel
                                                     : DraftSaveWaitRules::copiedLabel},
                           now());
    setOperationLocks(std::move(locks));
    lockID.reset();
}

} // namespace quendral
