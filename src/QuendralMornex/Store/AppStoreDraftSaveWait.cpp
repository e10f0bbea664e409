// Seller workspace changes that wait for saves of rows as drafts still
// copying photos into the workspace the change leaves. The wait is a
// worker's: the UI thread goes on drawing and taking clicks, shows the wait
// as a blocking lock, and can cancel the saves it waits for. The wait ends as
// what became of the saves, not as what the seller pressed.

#include "QuendralMornex/Store/AppStore.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/StoreShared/SellerWorkspaceWrites.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

namespace quendral {

namespace Locks = AppOperationLockCoordinator;

namespace {

bool registryNames(const SellerWorkspaceRegistry& registry, const SellerWorkspaceID& workspaceID)
{
    return std::any_of(registry.workspaces.begin(), registry.workspaces.end(),
                       [&](const SellerWorkspaceSummary& summary) { return summary.workspaceID == workspaceID; });
}

bool stopAskedFor(const std::vector<AppOperationLock>& locks, const Uuid& lockID)
{
    for (const AppOperationLock& lock : locks) {
        if (lock.id == lockID) return lock.status.kind == AppOperationStatus::Kind::cancelRequested;
    }
    return false;
}

} // namespace

/// One wait's own: read and written on the UI thread only, inside its hops.
struct AppStore::DraftSaveWait {
    std::optional<Uuid> lockID;
    /// The change it holds back, as its lock tells it.
    DraftSaveWaitRules::Held held;
    /// Every save seen copying while the wait went on, each once.
    std::vector<std::shared_ptr<const SellerWorkspaceWrites::Outcome>> saves;
    /// From the lock's start until the change: every save begun meanwhile
    /// is the wait's too, however late its job left the worker pool's queue.
    std::shared_ptr<SellerWorkspaceWrites::Watch> watch;

    /// The watch's saves taken in, each once.
    void takeWatched()
    {
        if (!watch) return;
        for (std::shared_ptr<const SellerWorkspaceWrites::Outcome>& save : watch->outcomes()) {
            if (std::find(saves.begin(), saves.end(), save) == saves.end()) saves.push_back(std::move(save));
        }
    }
};

void AppStore::onUiThreadOnceDraftSavesSettle(const AsyncJobs::Context& context, const std::function<void()>& work)
{
    // The wait its sign-in began where it was asked, so that no save ends unwatched before this hop.
    const std::shared_ptr<DraftSaveWait> begun = context.onUiThread(
        [this] { return std::exchange(signInDraftSaveWait_, nullptr); });
    settleDraftSavesForSignIn(context, work, begun);
}

void AppStore::settleDraftSavesForSignIn(const AsyncJobs::Context& context, const std::function<void()>& work,
                                         const std::shared_ptr<DraftSaveWait>& begun)
{
    // A sign-in's wait: what the seller is told goes with the workspace's news.
    settleDraftSavesThen(
        context,
        [&](const DraftSaveWaitTelling& tell) {
            work();
            if (const std::optional<DraftSaveWaitRules::Told> told = tell())
                setSellerWorkspaceNotice(mergedWarning(sellerWorkspaceNotice_, told->sentence));
        },
        begun);
}

void AppStore::beginSignInDraftSaveWait()
{
    sellerWorkspaceWrites_->finishCopied();
    const std::optional<DraftSaveWaitRules::Copying> copying = sellerWorkspaceWrites_->copying();
    if (!copying) return;
    // A second sign-in asked before the first one's job waited shares its wait.
    if (!signInDraftSaveWait_) signInDraftSaveWait_ = std::make_shared<DraftSaveWait>();
    showDraftSaveWait(*signInDraftSaveWait_, *copying);
}

void AppStore::endSignInDraftSaveWait()
{
    std::shared_ptr<DraftSaveWait> wait = std::exchange(signInDraftSaveWait_, nullptr);
    if (!wait || !wait->lockID) return;
    // No change came, but the saves it watched tell their own end to no one:
    // the wait still ends as what became of them, told as a sign-in's wait tells it.
    jobs_->start(
        [this, wait](const AsyncJobs::Context& context) {
            settleDraftSavesForSignIn(
                context, [] {}, wait);
        },
        [] {},
        [](std::exception_ptr) {
            // The store closed: its locks go with it.
        });
}

void AppStore::settleDraftSavesThen(const AsyncJobs::Context& context,
                                    const std::function<void(const DraftSaveWaitTelling& tell)>& work,
                                    const std::shared_ptr<DraftSaveWait>& begun)
{
    DraftSaveWait own;
    DraftSaveWait& wait = begun ? *begun : own;
    try {
        for (;;) {
            sellerWorkspaceWrites_->waitWhileCopying(context.token(), [&](const DraftSaveWaitRules::Copying& copying) {
                context.onUiThread([&] { showDraftSaveWait(wait, copying); });
            });
            const bool ran = context.onUiThread([&] {
                // The saves that copied everything take their drafts in
                // first; their records are then waited for as well (a save
                // lands only once its record is written), and so is a save
                // begun since the wait ended.
                sellerWorkspaceWrites_->finishCopied();
                if (sellerWorkspaceWrites_->copying()) return false;
                const std::optional<EndedDraftSaveWait> ended = endDraftSaveWait(wait, false);
                // Asked once the change has run: the sentence tells where the
                // change left the saves' drafts and rows.
                work([&]() -> std::optional<DraftSaveWaitRules::Told> {
                    if (!ended) return std::nullopt;
                    return tellEndedDraftSaveWait(*ended);
                });
                return true;
            });
            if (ran) return;
        }
    } catch (...) {
        if (wait.lockID) {
            try {
                context.onUiThread([&] { endDraftSaveWait(wait, true); });
            } catch (...) {
                // The store has closed: its locks go with it.
            }
        }
        throw;
    }
}

void AppStore::changeSellerWorkspaceOnceDraftSavesSettle(std::function<void()> change, WorkspaceChangeFinished finished)
{
    changeOnceDraftSavesSettle(std::move(change), std::move(finished), {}, nullptr);
}

void AppStore::deleteSellerWorkspaceOnceDraftSavesSettle(SellerWorkspaceID workspaceID,
                                                         WorkspaceChangeFinished finished)
{
    const DraftSaveWaitRules::Held held = sellerWorkspaceDeletionHeld(workspaceID);
    // The saves its confirmation watched, those that ended while it was open too, are the deletion's to tell.
    std::shared_ptr<DraftSaveWait> begun = std::exchange(deletionConfirmationDraftSaveWait_, nullptr);
    changeOnceDraftSavesSettle([this, workspaceID] { deleteSellerWorkspace(workspaceID); }, std::move(finished), held,
                               std::move(begun));
}

void AppStore::beginSellerWorkspaceDeletionConfirmation()
{
    endSellerWorkspaceDeletionConfirmation();
    // No lock while the seller reads the confirmation: the saves copying, and
    // any a queued job begins meanwhile, are only watched, so that none tells
    // its end behind it, about a workspace the seller may be about to delete.
    const auto wait = std::make_shared<DraftSaveWait>();
    wait->watch = sellerWorkspaceWrites_->watch();
    wait->takeWatched();
    deletionConfirmationDraftSaveWait_ = wait;
}

void AppStore::endSellerWorkspaceDeletionConfirmation()
{
    const std::shared_ptr<DraftSaveWait> wait = std::exchange(deletionConfirmationDraftSaveWait_, nullptr);
    if (!wait) return;
    wait->takeWatched();
    wait->watch.reset();
    // Nothing is deleted: a save still under way tells its own end, and one that ended meanwhile tells it now,
    // as it would have, of a workspace that is still there: each in its own
    // place, in the window the seller is in (the profile sheet, over which
    // the confirmation was).
    sellerWorkspaceWrites_->letGo(wait->saves);
    for (const std::shared_ptr<const SellerWorkspaceWrites::Outcome>& save : wait->saves)
        drafts_->tellEndedDraftSave(*save);
}

DraftSaveWaitRules::Held AppStore::sellerWorkspaceDeletionHeld(const SellerWorkspaceID& workspaceID) const
{
    // The saves copy into the workspace in use.
    return {.kind = DraftSaveWaitRules::Held::Kind::deletion,
            .workspace = sellerWorkspaceDisplayName(workspaceID),
            .savesGoWithIt = activeSellerWorkspaceID(profile_.effectiveEbayEnvironment()) == workspaceID};
}

std::optional<std::string> AppStore::sellerWorkspaceDeletionSaveNote(const SellerWorkspaceID& workspaceID) const
{
    const std::optional<DraftSaveWaitRules::Copying> copying = sellerWorkspaceWrites_->copying();
    if (!copying) return std::nullopt;
    return DraftSaveWaitRules::deletionConfirmationNote(*copying,
                                                        sellerWorkspaceDeletionHeld(workspaceID).savesGoWithIt);
}

void AppStore::changeOnceDraftSavesSettle(std::function<void()> change, WorkspaceChangeFinished finished,
                                          const DraftSaveWaitRules::Held& held, std::shared_ptr<DraftSaveWait> begun)
{
    if (begun) begun->takeWatched();
    // A change already waits with its own watch: this one runs after it, and what it watched tells itself.
    if (begun && !queuedWorkspaceChanges_.empty()) {
        deletionConfirmationDraftSaveWait_ = std::exchange(begun, nullptr);
        endSellerWorkspaceDeletionConfirmation();
    }
    const bool watched = begun && !begun->saves.empty();
    // A save that copied everything takes its drafts in now: its record is waited for like a copy.
    if (queuedWorkspaceChanges_.empty()) sellerWorkspaceWrites_->finishCopied();
    if (queuedWorkspaceChanges_.empty() && !sellerWorkspaceWrites_->copying()) {
        std::optional<EndedDraftSaveWait> ended;
        if (watched) {
            // Saves that ended while the change was being confirmed: a lock
            // begun and ended in this one step, never drawn, tells them.
            begun->held = held;
            showDraftSaveWait(*begun, {});
            ended = endDraftSaveWait(*begun, false);
        }
        std::exception_ptr error;
        try {
            change();
        } catch (...) {
            error = std::current_exception();
        }
        std::optional<DraftSaveWaitRules::Told> told;
        if (ended) told = tellEndedDraftSaveWait(*ended);
        // Saves that tell their own end need no entry of a wait that never showed.
        if (ended && !told) {
            std::vector<AppOperationLock> locks = operationLocks_;
            Locks::dismissOperation(locks, ended->lockID);
            setOperationLocks(std::move(locks));
        }
        finished(error, told);
        return;
    }
    // Changes asked for while a save copies run in the order they were
    // asked, after one wait: of two switches, the last click wins.
    queuedWorkspaceChanges_.push_back({std::move(change), std::move(finished)});
    if (queuedWorkspaceChanges_.size() > 1) return;
    // The wait shows with the click that asked for the change, however long
    // its worker takes to start: from then on its saves are watched, and
    // what becomes of them is told here, where the change was asked.
    const std::shared_ptr<DraftSaveWait> wait = begun ? std::move(begun) : std::make_shared<DraftSaveWait>();
    wait->held = held;
    if (const std::optional<DraftSaveWaitRules::Copying> copying = sellerWorkspaceWrites_->copying())
        showDraftSaveWait(*wait, *copying);
    const auto takeQueue = [this] { return std::exchange(queuedWorkspaceChanges_, {}); };
    jobs_->start(
        [this, takeQueue, wait](const AsyncJobs::Context& context) {
            settleDraftSavesThen(
                context,
                [&](const DraftSaveWaitTelling& tell) {
                    std::vector<QueuedWorkspaceChange> queued = takeQueue();
                    std::vector<std::exception_ptr> errors;
                    for (QueuedWorkspaceChange& next : queued) {
                        try {
                            next.change();
                            errors.emplace_back();
                        } catch (...) {
                            errors.push_back(std::current_exception());
                        }
                    }
                    // Told from what every change left, to the first change asked.
                    std::optional<DraftSaveWaitRules::Told> told = tell();
                    for (std::size_t index = 0; index < queued.size(); ++index)
                        queued[index].finished(errors[index], std::exchange(told, std::nullopt));
                },
                wait);
        },
        [] {},
        [takeQueue](std::exception_ptr error) {
            for (QueuedWorkspaceChange& queued : takeQueue()) queued.finished(error, std::nullopt);
        });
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
    // Every caller waits for the copies and the records first
    // (onUiThreadOnceDraftSavesSettle); this holds the line for one that did not.
    if (sellerWorkspaceWrites_->copying()) {
        throw OpenAIItemIdentifierError::checkRefused(
            "Wait for the drafts being saved to finish before changing the seller workspace.");
    }
    sellerWorkspaceWrites_->finishCopied();
    drafts_->letSavedRowsLeaveBeforeWorkspaceChange();
}

void AppStore::showDraftSaveWait(DraftSaveWait& wait, const DraftSaveWaitRules::Copying& copying)
{
    // The watch takes every save writing now: those begun since the lock began are in it already.
    if (!wait.watch) wait.watch = sellerWorkspaceWrites_->watch();
    wait.takeWatched();
    // The lock stands for saves seen writing: one that ended since the sum was taken tells its own end.
    if (!wait.lockID && wait.saves.empty()) {
        wait.watch.reset();
        return;
    }
    std::vector<AppOperationLock> locks = operationLocks_;
    if (!wait.lockID) {
        wait.lockID = Locks::beginOperation(locks, DraftSaveWaitRules::waitLock(copying, wait.held), now());
        shownDraftSaveWaits_[*wait.lockID] = wait.held;
    } else {
        // Once asked to stop, the lock says so until the wait ends.
        if (stopAskedFor(locks, *wait.lockID)) return;
        followDraftSaveWait(locks, *wait.lockID, wait.held, copying);
    }
    setOperationLocks(std::move(locks));
}

void AppStore::followDraftSaveWait(std::vector<AppOperationLock>& locks, const Uuid& lockID,
                                   const DraftSaveWaitRules::Held& held,
                                   const DraftSaveWaitRules::Copying& copying) const
{
    Locks::updateOperation(locks,
                           {.operationID = lockID,
                            .detail = DraftSaveWaitRules::waitLock(copying, held).detail,
                            .progressLabel = DraftSaveWaitRules::progressLabel(copying)},
                           now());
}

void AppStore::draftSaveWritesMoved()
{
    if (closed_) return;
    // A wait's worker may still be queued behind the saves it waits for: the
    // lock follows the saves from here, a save begun after the click counted too.
    const std::optional<DraftSaveWaitRules::Copying> copying = sellerWorkspaceWrites_->copying();
    if (copying && !shownDraftSaveWaits_.empty()) {
        std::vector<AppOperationLock> locks = operationLocks_;
        const std::vector<AppOperationLock> before = locks;
        for (const auto& [lockID, held] : shownDraftSaveWaits_) {
            const auto lock = std::find_if(locks.begin(), locks.end(),
                                           [&](const AppOperationLock& shown) { return shown.id == lockID; });
            if (lock == locks.end() || lock->status.kind != AppOperationStatus::Kind::running) continue;
            const std::string detail = DraftSaveWaitRules::waitLock(*copying, held).detail;
            const std::string label = DraftSaveWaitRules::progressLabel(*copying);
            if (lock->detail == detail && lock->progressLabel == label) continue;
            followDraftSaveWait(locks, lockID, held, *copying);
        }
        if (!(locks == before)) setOperationLocks(std::move(locks));
    }
    emit draftSavesCopyingChanged();
}

std::optional<AppStore::EndedDraftSaveWait> AppStore::endDraftSaveWait(DraftSaveWait& wait, bool thrown)
{
    // The change comes now: a save begun from here on is of the workspace it leaves the seller in.
    wait.takeWatched();
    wait.watch.reset();
    if (!wait.lockID) return std::nullopt;
    std::vector<AppOperationLock> locks = operationLocks_;
    const SellerWorkspaceWrites::Ended ended = sellerWorkspaceWrites_->ended(wait.saves);
    const DraftSaveWaitRules::Ended sum{.cancelAsked = stopAskedFor(locks, *wait.lockID),
                                        .stopped = ended.stopped,
                                        .stoppedRows = ended.stoppedRows,
                                        .savedDrafts = thrown ? 0 : ended.savedDrafts,
                                        .failed = thrown ? 0 : ended.failed,
                                        .failedRows = thrown ? 0 : ended.failedRows,
                                        .partlyFailedRows = thrown ? 0 : ended.partlyFailedRows};
    DraftSaveWaitRules::Ending ending = DraftSaveWaitRules::ending(sum);
    Locks::finishOperation(locks,
                           {.operationID = *wait.lockID,
                            .status = std::move(ending.status),
                            .progressLabel = std::move(ending.progressLabel)},
                           now());
    setOperationLocks(std::move(locks));
    const Uuid lockID = *std::exchange(wait.lockID, std::nullopt);
    shownDraftSaveWaits_.erase(lockID);
    if (thrown) return std::nullopt;
    // The saves were made in the workspace still bound: the change comes after.
    // Numbered as the queue stands now, for rows the change takes with their
    // workspace; every other row is numbered when told, as its queue stands then.
    EndedDraftSaveWait result{.lockID = lockID,
                              .ended = sum,
                              .failures = drafts_->numberedDraftSaveFailures(ended.failures, ended.savedRowIDs),
                              .savedRowIDs = ended.savedRowIDs,
                              .madeIn = activeSellerWorkspaceID(profile_.effectiveEbayEnvironment()),
                              .madeInName = {}};
    if (result.madeIn) result.madeInName = sellerWorkspaceDisplayName(*result.madeIn);
    return result;
}

std::optional<DraftSaveWaitRules::Told> AppStore::tellEndedDraftSaveWait(const EndedDraftSaveWait& ended)
{
    const DraftSaveWaitRules::Whereabouts where = draftSaveWhereabouts(ended);
    // The failed rows by the numbers their queue shows now, in its order,
    // however many saves ended and in whatever order: each save's end has
    // taken its own rows out of the queue the others' rows are counted in.
    DraftSaveWaitRules::Ended sum = ended.ended;
    sum.failure = drafts_->draftSaveFailureLines(ended.failures, ended.savedRowIDs);
    std::optional<DraftSaveWaitRules::Told> told = DraftSaveWaitRules::told(sum, where);
    if (!told) return told;
    // The entry in the activity centre ends as the seller was told, not on what it said while it copied.
    std::vector<AppOperationLock> locks = operationLocks_;
    Locks::updateOperation(locks, {.operationID = ended.lockID, .detail = told->sentence}, now());
    setOperationLocks(std::move(locks));
    const bool rowsLeft = ended.ended.failed > 0 || ended.ended.partlyFailedRows > 0 ||
                          (ended.ended.cancelAsked && ended.ended.stopped > 0);
    if (rowsLeft && !where.deleted && ended.madeIn) draftSaveWaitRowsWorkspaces_[ended.lockID] = *ended.madeIn;
    return told;
}

std::optional<SellerWorkspaceID> AppStore::draftSaveWaitRowsWorkspace(const Uuid& waitLockID) const
{
    const auto found = draftSaveWaitRowsWorkspaces_.find(waitLockID);
    if (found == draftSaveWaitRowsWorkspaces_.end()) return std::nullopt;
    const SellerWorkspaceID& workspace = found->second;
    if (activeSellerWorkspaceID(workspace.environment) == workspace) return std::nullopt;
    if (!registryNames(sellerWorkspaceRegistry_, workspace)) return std::nullopt;
    return workspace;
}

std::string AppStore::sellerWorkspaceDisplayName(const SellerWorkspaceID& workspaceID) const
{
    for (const SellerWorkspaceSummary& summary : sellerWorkspaceRegistry_.workspaces) {
        if (summary.workspaceID == workspaceID) return summary.displayUsername();
    }
    return workspaceID.userID;
}

DraftSaveWaitRules::Whereabouts AppStore::draftSaveWhereabouts(const EndedDraftSaveWait& ended) const
{
    const EbayEnvironment environment = profile_.effectiveEbayEnvironment();
    if (ended.madeIn) {
        const bool kept = registryNames(sellerWorkspaceRegistry_, *ended.madeIn);
        return {.workspace = ended.madeInName, .deleted = !kept};
    }
    // Made before signing in: a sign-in since took them into the seller's workspace.
    if (const std::optional<SellerWorkspaceID> active = activeSellerWorkspaceID(environment))
        return {.workspace = sellerWorkspaceDisplayName(*active)};
    return {.workspace = "the workspace used before signing in"};
}

} // namespace quendral
