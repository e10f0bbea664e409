#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quendral {
namespace {

namespace coordinator = AppOperationLockCoordinator;
constexpr int historyLimit = coordinator::defaultMaxCompletedHistoryCount;

const Date t0 = *date::parseIso8601("2026-05-01T12:00:00Z");
Date at(int seconds) { return t0 + std::chrono::seconds(seconds); }

const Uuid draftID = *Uuid::parse("5D2C9E71-3A0B-4F63-8E1C-7B7A2A9D0001");

Uuid begin(std::vector<AppOperationLock>& locks, const std::string& title, Date now,
           AppOperationScope scope = AppOperationScope::workspace(), bool isBlocking = true)
{
    return coordinator::beginOperation(locks,
                                       {.kind = AppOperationKind::identificationRun,
                                        .scope = scope,
                                        .title = title,
                                        .detail = "Starting",
                                        .isBlocking = isBlocking,
                                        .isCancelable = true,
                                        .maxCompletedHistoryCount = historyLimit},
                                       now);
}

void finish(std::vector<AppOperationLock>& locks, const Uuid& id, Date now,
            AppOperationStatus status = AppOperationStatus::succeeded(), int limit = historyLimit)
{
    coordinator::finishOperation(locks, {.operationID = id, .status = status, .maxCompletedHistoryCount = limit}, now);
}

/// A finished lock as the list would hold it, for building long histories.
AppOperationLock finishedLock(const std::string& title, Date updatedAt)
{
    AppOperationLock lock;
    lock.id = Uuid::random();
    lock.kind = AppOperationKind::syncEbayAccountData;
    lock.scope = AppOperationScope::accountSheet();
    lock.title = title;
    lock.startedAt = updatedAt;
    lock.updatedAt = updatedAt;
    lock.status = AppOperationStatus::succeeded();
    return lock;
}

AppOperationLock activeLock(const std::string& title, Date updatedAt, AppOperationScope scope, bool isBlocking,
                            AppOperationStatus status = AppOperationStatus::running())
{
    AppOperationLock lock = finishedLock(title, updatedAt);
    lock.scope = scope;
    lock.isBlocking = isBlocking;
    lock.status = status;
    return lock;
}

std::vector<std::string> titles(const std::vector<AppOperationLock>& locks)
{
    std::vector<std::string> out;
    for (const auto& lock : locks) out.push_back(lock.title);
    return out;
}

TEST(AppOperationLockCoordinatorTest, BeginRecordsARunningLockStartedNow)
{
    std::vector<AppOperationLock> locks;
    const Uuid related = Uuid::random();
    const Uuid id = coordinator::beginOperation(locks,
                                                {.kind = AppOperationKind::publishSavedDraft,
                                                 .scope = AppOperationScope::savedDraft(draftID),
                                                 .title = "Publishing draft",
                                                 .detail = "Uploading photos",
                                                 .isBlocking = true,
                                                 .isCancelable = false,
                                                 .progressLabel = "1 of 3",
                                                 .relatedEntityID = related,
                                                 .logPath = "/logs/ebay-draft-upload-1.log",
                                                 .maxCompletedHistoryCount = historyLimit},
                                                at(5));
    ASSERT_EQ(locks.size(), 1u);
    const AppOperationLock& lock = locks[0];
    EXPECT_EQ(lock.id, id);
    EXPECT_FALSE(id.isNil());
    EXPECT_EQ(lock.kind, AppOperationKind::publishSavedDraft);
    EXPECT_EQ(lock.scope, AppOperationScope::savedDraft(draftID));
    EXPECT_EQ(lock.title, "Publishing draft");
    EXPECT_EQ(lock.detail, "Uploading photos");
    EXPECT_TRUE(lock.isBlocking);
    EXPECT_FALSE(lock.isCancelable);
    EXPECT_EQ(lock.startedAt, at(5));
    EXPECT_EQ(lock.updatedAt, at(5));
    EXPECT_EQ(lock.status, AppOperationStatus::running());
    EXPECT_EQ(lock.progressLabel, "1 of 3");
    EXPECT_EQ(lock.relatedEntityID, related);
    EXPECT_EQ(lock.logPath, "/logs/ebay-draft-upload-1.log");

    // Begin checks nothing: a second lock in a blocked scope is still added.
    begin(locks, "Second", at(6), AppOperationScope::savedDraft(draftID));
    EXPECT_EQ(locks.size(), 2u);
}

TEST(AppOperationLockCoordinatorTest, ActiveLocksComeFirstThenLatestUpdateFirstAndEqualTimesKeepTheirOrder)
{
    std::vector<AppOperationLock> locks;
    const Uuid done = begin(locks, "Done", at(0));
    finish(locks, done, at(50)); // finished, yet updated later than the active ones below
    begin(locks, "First", at(10));
    begin(locks, "Second", at(10));
    EXPECT_EQ(titles(locks), (std::vector<std::string>{"First", "Second", "Done"}));

    begin(locks, "Third", at(20));
    EXPECT_EQ(titles(locks), (std::vector<std::string>{"Third", "First", "Second", "Done"}));
}

TEST(AppOperationLockCoordinatorTest, UpdatingAFinishedLockMovesItToTheFrontOfTheFinishedGroup)
{
    std::vector<AppOperationLock> locks;
    const Uuid older = begin(locks, "Older", at(0));
    const Uuid newer = begin(locks, "Newer", at(1));
    finish(locks, older, at(2));
    finish(locks, newer, at(3));
    const Uuid running = begin(locks, "Running", at(4));
    EXPECT_EQ(titles(locks), (std::vector<std::string>{"Running", "Newer", "Older"}));

    coordinator::updateOperation(locks, {.operationID = older, .detail = "Seen"}, at(9));
    EXPECT_EQ(titles(locks), (std::vector<std::string>{"Running", "Older", "Newer"}));
    EXPECT_EQ(locks[0].id, running);

    // Asking a finished lock to run again makes it active.
    coordinator::updateOperation(locks, {.operationID = newer, .status = AppOperationStatus::cancelRequested()},
                                 at(10));
    EXPECT_EQ(titles(locks), (std::vector<std::string>{"Newer", "Running", "Older"}));
}

TEST(AppOperationLockCoordinatorTest, UpdateChangesOnlyTheGivenValuesAndTheUpdateTime)
{
    std::vector<AppOperationLock> locks;
    const Uuid related = Uuid::random();
    const Uuid id = coordinator::beginOperation(locks,
                                                {.kind = AppOperationKind::syncEbaySellerListings,
                                                 .scope = AppOperationScope::sellerActiveListings(),
                                                 .title = "Sync",
                                                 .detail = "Loading",
                                                 .isBlocking = true,
                                                 .isCancelable = true,
                                                 .progressLabel = "0 of 10",
                                                 .relatedEntityID = related,
                                                 .logPath = "/logs/a.log",
                                                 .maxCompletedHistoryCount = historyLimit},
                                                at(0));
    AppOperationLock expected = locks[0];

    coordinator::updateOperation(locks, {.operationID = id, .progressLabel = "4 of 10"}, at(7));
    expected.progressLabel = "4 of 10";
    expected.updatedAt = at(7);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0], expected);

    // Every given value replaces; absent ones never clear.
    const Uuid otherEntity = Uuid::random();
    coordinator::updateOperation(locks,
                                 {.operationID = id,
                                  .title = "Sync listings",
                                  .detail = "Merging",
                                  .status = AppOperationStatus::cancelRequested(),
                                  .progressLabel = "9 of 10",
                                  .relatedEntityID = otherEntity,
                                  .logPath = "/logs/b.log"},
                                 at(8));
    EXPECT_EQ(locks[0].title, "Sync listings");
    EXPECT_EQ(locks[0].detail, "Merging");
    EXPECT_EQ(locks[0].status, AppOperationStatus::cancelRequested());
    EXPECT_EQ(locks[0].progressLabel, "9 of 10");
    EXPECT_EQ(locks[0].relatedEntityID, otherEntity);
    EXPECT_EQ(locks[0].logPath, "/logs/b.log");
    EXPECT_EQ(locks[0].startedAt, at(0));
}

TEST(AppOperationLockCoordinatorTest, UnknownIdsChangeNothingExceptThatFinishStillTrims)
{
    // Deliberately out of lock order: an update with an unknown id must not sort.
    std::vector<AppOperationLock> locks = {finishedLock("Old", at(1)), finishedLock("New", at(2)),
                                           activeLock("Run", at(0), AppOperationScope::workspace(), true)};
    const auto before = locks;
    const Uuid unknown = Uuid::random();
    coordinator::updateOperation(locks,
                                 {.operationID = unknown,
                                  .title = "x",
                                  .detail = "y",
                                  .status = AppOperationStatus::canceled(),
                                  .progressLabel = "z",
                                  .relatedEntityID = unknown,
                                  .logPath = "w"},
                                 at(99));
    EXPECT_EQ(locks, before);
    coordinator::dismissOperation(locks, unknown);
    EXPECT_EQ(locks, before);

    std::vector<AppOperationLock> history;
    for (int i = 0; i < 20; ++i) history.push_back(finishedLock("F" + std::to_string(i), at(i)));
    finish(history, unknown, at(100));
    ASSERT_EQ(history.size(), 18u);
    EXPECT_EQ(history.front().title, "F19");
    EXPECT_EQ(history.back().title, "F2");
}

TEST(AppOperationLockCoordinatorTest, BeginKeepsTheEighteenLatestFinishedLocksAndEveryActiveOne)
{
    std::vector<AppOperationLock> locks;
    // Finished locks in a scrambled order of update times 0...19.
    for (int i : {7, 3, 19, 0, 12, 5, 16, 1, 9, 14, 2, 18, 6, 11, 4, 17, 8, 13, 10, 15}) {
        locks.push_back(finishedLock("F" + std::to_string(i), at(i)));
    }
    for (int i = 0; i < 25; ++i) {
        locks.push_back(activeLock("A" + std::to_string(i), at(i), AppOperationScope::workspace(), false));
    }
    // Without a limit of its own, a request keeps the application's.
    coordinator::beginOperation(locks, {.title = "New"}, at(30));

    ASSERT_EQ(locks.size(), 26u + 18u);
    EXPECT_EQ(locks[0].title, "New");
    for (std::size_t i = 0; i < 26; ++i) EXPECT_TRUE(locks[i].isActive()) << i;
    std::vector<std::string> finishedTitles;
    for (std::size_t i = 26; i < locks.size(); ++i) finishedTitles.push_back(locks[i].title);
    std::vector<std::string> expected;
    for (int i = 19; i >= 2; --i) expected.push_back("F" + std::to_string(i));
    EXPECT_EQ(finishedTitles, expected);
}

// A failure, or work done in part, waits for the seller however many
// operations end after it: only a dismissal takes it away.
TEST(AppOperationLockCoordinatorTest, AFailureOutlivesTheHistoryLimitUntilDismissed)
{
    std::vector<AppOperationLock> locks;
    const Uuid failed = begin(locks, "Failed", at(0));
    finish(locks, failed, at(1), AppOperationStatus::failed("disk full"));
    const Uuid partly = coordinator::recordToldFailure(locks, "Draft Save", "Saved 1 draft, but some groups failed.",
                                                       true, at(2));
    for (int i = 0; i < 30; ++i) finish(locks, begin(locks, "Done " + std::to_string(i), at(10 + i)), at(10 + i));

    ASSERT_EQ(locks.size(), 18u + 2u);
    const auto kept = [&](const Uuid& id) {
        return std::any_of(locks.begin(), locks.end(), [&](const AppOperationLock& lock) { return lock.id == id; });
    };
    EXPECT_TRUE(kept(failed));
    EXPECT_TRUE(kept(partly));
    EXPECT_EQ(locks.back().id, failed) << "among the finished, by when it was last updated";
    coordinator::dismissOperation(locks, failed);
    EXPECT_FALSE(kept(failed));
}

TEST(AppOperationLockCoordinatorTest, AToldFailureIsAFinishedEntryOfItsOwn)
{
    std::vector<AppOperationLock> locks;
    const Uuid id = coordinator::recordToldFailure(
        locks, "eBay Sign-In", "Failed to exchange eBay authorization code for Live: offline", false, at(3));
    ASSERT_EQ(locks.size(), 1u);
    const AppOperationLock& lock = locks[0];
    EXPECT_EQ(lock.id, id);
    EXPECT_EQ(lock.kind, AppOperationKind::toldFailure);
    EXPECT_EQ(lock.scope, AppOperationScope::app());
    EXPECT_EQ(lock.title, "eBay Sign-In");
    EXPECT_EQ(lock.detail, "Failed to exchange eBay authorization code for Live: offline");
    EXPECT_EQ(lock.status.kind, AppOperationStatus::Kind::failed);
    EXPECT_FALSE(lock.isBlocking);
    EXPECT_FALSE(lock.isActive());
    EXPECT_EQ(lock.startedAt, at(3));
}

TEST(AppOperationLockCoordinatorTest, UpdateNeverTrimsTheHistory)
{
    std::vector<AppOperationLock> locks;
    for (int i = 0; i < 20; ++i) locks.push_back(finishedLock("F" + std::to_string(i), at(i)));
    const Uuid running = begin(locks, "Run", at(30), AppOperationScope::workspace());
    ASSERT_EQ(locks.size(), 1u + 18u);

    // A finished lock past the limit stays until the next begin or finish.
    coordinator::updateOperation(locks, {.operationID = running, .status = AppOperationStatus::canceled()}, at(31));
    ASSERT_EQ(locks.size(), 19u);
    EXPECT_EQ(locks.front().id, running);
    EXPECT_EQ(locks.back().title, "F2");

    finish(locks, running, at(32), AppOperationStatus::canceled());
    ASSERT_EQ(locks.size(), 18u);
    EXPECT_EQ(locks.back().title, "F3");
}

TEST(AppOperationLockCoordinatorTest, FinishSetsTheOutcomeAndKeepsWhatAFinishDoesNotTouch)
{
    std::vector<AppOperationLock> locks;
    const Uuid id = coordinator::beginOperation(locks,
                                                {.kind = AppOperationKind::bulkPublishSavedDrafts,
                                                 .scope = AppOperationScope::app(),
                                                 .title = "Bulk publish",
                                                 .detail = "3 drafts",
                                                 .isBlocking = true,
                                                 .isCancelable = true,
                                                 .progressLabel = "0 of 3",
                                                 .maxCompletedHistoryCount = historyLimit},
                                                at(0));
    coordinator::finishOperation(locks,
                                 {.operationID = id,
                                  .status = AppOperationStatus::failed("1 draft failed."),
                                  .progressLabel = "3 of 3",
                                  .logPath = "/logs/bulk.log",
                                  .maxCompletedHistoryCount = historyLimit},
                                 at(12));
    ASSERT_EQ(locks.size(), 1u);
    const AppOperationLock& lock = locks[0];
    EXPECT_EQ(lock.status, AppOperationStatus::failed("1 draft failed."));
    EXPECT_TRUE(lock.needsAttention());
    EXPECT_EQ(lock.detail, "3 drafts"); // absent detail keeps the old one
    EXPECT_EQ(lock.progressLabel, "3 of 3");
    EXPECT_EQ(lock.logPath, "/logs/bulk.log");
    EXPECT_EQ(lock.title, "Bulk publish");
    EXPECT_EQ(lock.kind, AppOperationKind::bulkPublishSavedDrafts);
    EXPECT_EQ(lock.scope, AppOperationScope::app());
    EXPECT_EQ(lock.startedAt, at(0));
    EXPECT_EQ(lock.updatedAt, at(12));

    // Finishing with running is not refused: the lock stays active.
    coordinator::finishOperation(locks, {.operationID = id, .status = AppOperationStatus::running(), .detail = "Again"},
                                 at(13));
    EXPECT_TRUE(locks[0].isActive());
    EXPECT_EQ(locks[0].detail, "Again");
}

// The label tells the phase the work is in: an ending that gives none of its
// own leaves no "Refreshing item specifics..." beside its "Done".
TEST(AppOperationLockCoordinatorTest, AnEndingWithoutALineOfItsOwnDropsTheRunningPhase)
{
    for (const AppOperationStatus& status : {AppOperationStatus::succeeded(), AppOperationStatus::canceled()}) {
        std::vector<AppOperationLock> locks;
        const Uuid id = coordinator::beginOperation(locks,
                                                    {.kind = AppOperationKind::changeSavedDraftCategory,
                                                     .scope = AppOperationScope::app(),
                                                     .title = "Updating eBay Category",
                                                     .detail = "Refreshing item specifics for Brass lamp.",
                                                     .progressLabel = "Refreshing item specifics..."},
                                                    at(0));
        coordinator::finishOperation(locks, {.operationID = id, .status = status, .detail = "Category updated."},
                                     at(5));
        ASSERT_EQ(locks.size(), 1u);
        EXPECT_EQ(locks[0].progressLabel, std::nullopt);
        EXPECT_EQ(locks[0].detail, "Category updated.");
    }
}

TEST(AppOperationLockCoordinatorTest, AHistoryLimitOfZeroRemovesAFinishedLockAtOnce)
{
    std::vector<AppOperationLock> locks;
    const Uuid id = begin(locks, "Run", at(0));
    const Uuid other = begin(locks, "Other", at(1));
    finish(locks, id, at(2), AppOperationStatus::canceled(), 0);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].id, other);
}

TEST(AppOperationLockCoordinatorTest, DismissRemovesTheLockWhateverItsStatus)
{
    std::vector<AppOperationLock> locks;
    begin(locks, "A", at(0));
    const Uuid running = begin(locks, "B", at(1));
    const Uuid failed = begin(locks, "C", at(2));
    finish(locks, failed, at(3), AppOperationStatus::failed("x"));
    coordinator::dismissOperation(locks, running);
    EXPECT_EQ(titles(locks), (std::vector<std::string>{"A", "C"}));
    coordinator::dismissOperation(locks, failed);
    EXPECT_EQ(titles(locks), (std::vector<std::string>{"A"}));
}

TEST(AppOperationLockCoordinatorTest, OnlyActiveBlockingLocksWhoseScopeBlocksAreReturned)
{
    using Scope = AppOperationScope;
    std::vector<AppOperationLock> locks = {
        activeLock("Not blocking app", at(9), Scope::app(), false),
        activeLock("Failed workspace", at(8), Scope::workspace(), true, AppOperationStatus::failed("x")),
        activeLock("Succeeded app", at(7), Scope::app(), true, AppOperationStatus::succeeded()),
    };
    for (const Scope& scope : {Scope::app(), Scope::workspace(), Scope::sellerActiveListings(), Scope::accountSheet(),
                               Scope::savedDraft(draftID), Scope::postRunDraft(draftID)}) {
        EXPECT_FALSE(coordinator::hasBlockingOperation(locks, scope));
        EXPECT_FALSE(coordinator::blockingOperation(locks, scope).has_value());
    }

    std::vector<AppOperationLock> stopping = {
        activeLock("Stopping run", at(1), Scope::workspace(), true, AppOperationStatus::cancelRequested())};
    EXPECT_TRUE(coordinator::hasBlockingOperation(stopping, Scope::workspace()));
    EXPECT_TRUE(coordinator::hasBlockingOperation(stopping, Scope::sellerActiveListings()));
    EXPECT_FALSE(coordinator::hasBlockingOperation(stopping, Scope::accountSheet()));
    EXPECT_FALSE(coordinator::hasBlockingOperation(stopping, Scope::app()));
    EXPECT_FALSE(coordinator::hasBlockingOperation(stopping, Scope::savedDraft(draftID)));
}

TEST(AppOperationLockCoordinatorTest, TheMostRecentlyUpdatedBlockingLockIsTheOneReported)
{
    std::vector<AppOperationLock> locks;
    const Uuid run = begin(locks, "Run", at(0));
    const Uuid publish = begin(locks, "Bulk publish", at(1), AppOperationScope::app());
    EXPECT_EQ(coordinator::blockingOperation(locks, AppOperationScope::workspace())->id, publish);

    coordinator::updateOperation(locks, {.operationID = run, .progressLabel = "Row 2"}, at(2));
    EXPECT_EQ(coordinator::blockingOperation(locks, AppOperationScope::workspace())->id, run);
    // Only the app-wide lock covers the account sheet.
    EXPECT_EQ(coordinator::blockingOperation(locks, AppOperationScope::accountSheet())->id, publish);

    finish(locks, publish, at(3));
    EXPECT_FALSE(coordinator::hasBlockingOperation(locks, AppOperationScope::accountSheet()));
}

} // namespace
} // namespace quendral
