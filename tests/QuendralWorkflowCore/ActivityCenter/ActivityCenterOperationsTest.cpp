#include "QuendralWorkflowCore/ActivityCenter/ActivityCenterOperations.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

namespace quendral {
namespace {

namespace operations = ActivityCenterOperations;

const Date start = *date::parseIso8601("2026-05-01T12:00:00Z");
Date later(int seconds) { return start + std::chrono::seconds(seconds); }

AppOperationLock lockWith(const std::string& title, AppOperationStatus status, Date updatedAt = start)
{
    AppOperationLock lock;
    lock.id = Uuid::random();
    lock.kind = AppOperationKind::syncEbayAccountData;
    lock.scope = AppOperationScope::accountSheet();
    lock.title = title;
    lock.startedAt = updatedAt;
    lock.updatedAt = updatedAt;
    lock.status = std::move(status);
    return lock;
}

std::vector<std::string> titles(const std::vector<AppOperationLock>& locks)
{
    std::vector<std::string> out;
    for (const auto& lock : locks) out.push_back(lock.title);
    return out;
}

TEST(ActivityCenterOperationsTest, EveryStatusLandsInExactlyOneListAndTheSummaryPutsFailuresFirst)
{
    EXPECT_TRUE(operations::activeOperations({}).empty());
    EXPECT_TRUE(operations::attentionOperations({}).empty());
    EXPECT_TRUE(operations::recentOperations({}).empty());
    EXPECT_EQ(operations::summaryText({}), "Recent activity");

    const std::vector<AppOperationLock> locks{
        lockWith("running", AppOperationStatus::running()),
        lockWith("stopping", AppOperationStatus::cancelRequested()),
        lockWith("failed", AppOperationStatus::failed("eBay said no")),
        lockWith("succeeded", AppOperationStatus::succeeded()),
        lockWith("canceled", AppOperationStatus::canceled()),
    };
    EXPECT_EQ(titles(operations::activeOperations(locks)), (std::vector<std::string>{"running", "stopping"}));
    EXPECT_EQ(titles(operations::attentionOperations(locks)), std::vector<std::string>{"failed"});
    EXPECT_EQ(titles(operations::recentOperations(locks)), (std::vector<std::string>{"succeeded", "canceled"}));

    struct Case {
        std::vector<AppOperationLock> locks;
        std::string summary;
    };
    const std::vector<Case> cases{
        {{locks[0], locks[2]}, "1 issue"},
        {{locks[2], locks[2], locks[2], locks[0]}, "3 issues"},
        {{locks[0], locks[1], locks[3]}, "2 active"},
        {{locks[1]}, "1 active"},
        {{locks[3], locks[4]}, "Recent activity"},
    };
    for (const auto& c : cases) EXPECT_EQ(operations::summaryText(c.locks), c.summary) << c.summary;
}

TEST(ActivityCenterOperationsTest, RecentListKeepsTheEightNewestAndANewerCanceledLockPushesTheOldestOut)
{
    namespace coordinator = AppOperationLockCoordinator;
    std::vector<AppOperationLock> locks;
    // An old failure stays in "Needs Attention", never in the recent list.
    const Uuid failed = coordinator::beginOperation(locks, {.title = "old failure"}, start);
    coordinator::finishOperation(locks, {.operationID = failed, .status = AppOperationStatus::failed("x")}, start);
    for (int i = 1; i <= 12; ++i) {
        const Uuid id = coordinator::beginOperation(locks, {.title = "done " + std::to_string(i)}, later(i));
        coordinator::finishOperation(locks, {.operationID = id, .status = AppOperationStatus::succeeded()}, later(i));
    }
    EXPECT_EQ(
        titles(operations::recentOperations(locks)),
        (std::vector<std::string>{"done 12", "done 11", "done 10", "done 9", "done 8", "done 7", "done 6", "done 5"}));

    const Uuid canceled = coordinator::beginOperation(locks, {.title = "canceled"}, later(20));
    coordinator::finishOperation(locks, {.operationID = canceled, .status = AppOperationStatus::canceled()}, later(21));
    EXPECT_EQ(titles(operations::recentOperations(locks)),
              (std::vector<std::string>{"canceled", "done 12", "done 11", "done 10", "done 9", "done 8", "done 7",
                                        "done 6"}));
    EXPECT_EQ(titles(operations::attentionOperations(locks)), std::vector<std::string>{"old failure"});

    // The list models read the same decision per lock.
    const auto groups = operations::listedGroups(locks);
    ASSERT_EQ(groups.size(), locks.size());
    std::size_t recent = 0;
    std::size_t unlisted = 0;
    for (std::size_t i = 0; i < locks.size(); ++i) {
        if (!groups[i]) {
            ++unlisted;
            EXPECT_EQ(operations::group(locks[i]), operations::Group::recent);
        } else if (*groups[i] == operations::Group::recent) {
            ++recent;
        }
    }
    EXPECT_EQ(recent, operations::recentOperationLimit);
    EXPECT_EQ(unlisted, 13u - operations::recentOperationLimit);
}

TEST(ActivityCenterOperationsTest, OnlyFinishedLocksMayBeDismissed)
{
    EXPECT_FALSE(operations::canDismiss(lockWith("a", AppOperationStatus::running())));
    EXPECT_FALSE(operations::canDismiss(lockWith("a", AppOperationStatus::cancelRequested())));
    EXPECT_TRUE(operations::canDismiss(lockWith("a", AppOperationStatus::failed("x"))));
    EXPECT_TRUE(operations::canDismiss(lockWith("a", AppOperationStatus::succeeded())));
    EXPECT_TRUE(operations::canDismiss(lockWith("a", AppOperationStatus::canceled())));
}

TEST(ActivityCenterOperationsTest, RevealTakesEachScopeAndKindToItsPlace)
{
    const Uuid draftID = *Uuid::parse("5D2C9E71-3A0B-4F63-8E1C-7B7A2A9D0001");
    const Uuid rowID = *Uuid::parse("5D2C9E71-3A0B-4F63-8E1C-7B7A2A9D0002");
    using K = AppOperationKind;
    using S = AppOperationScope;
    using M = MainScreenMode;
    using Target = operations::RevealTarget;
    constexpr auto general = RunPresetID::generalItemIdentification;
    constexpr auto fast = RunPresetID::fastItemIdentification;

    struct Case {
        K kind;
        S scope;
        RunPresetID workflow;
        Target expected;
    };
    const std::vector<Case> cases{
        {K::publishSavedDraft,
         S::savedDraft(draftID),
         general,
         {.mainScreenMode = M::drafts, .selectedSavedDraftID = draftID}},
        {K::publishPostRunDraft,
         S::postRunDraft(rowID),
         fast,
         {.mainScreenMode = M::draftBuilder, .expandedRunRowID = rowID, .endsPostRunCollapseMode = true}},
        {K::identificationRun, S::workspace(), fast, {.mainScreenMode = M::fastID}},
        {K::identificationRun, S::workspace(), general, {.mainScreenMode = M::draftBuilder}},
        {K::syncEbaySellerListings, S::workspace(), fast, {.mainScreenMode = M::sellerActiveListings}},
        {K::updateSellerActiveListing, S::sellerActiveListings(), general, {.mainScreenMode = M::sellerActiveListings}},
        {K::syncEbayAccountData, S::accountSheet(), general, {.showsEbayAccountDataSheet = true}},
        {K::identificationRun, S::app(), fast, {.mainScreenMode = M::fastID}},
        {K::bulkPublishPostRunDrafts, S::app(), general, {.mainScreenMode = M::draftBuilder}},
        {K::bulkPublishSavedDrafts, S::app(), fast, {.mainScreenMode = M::drafts}},
        {K::updateSellerActiveListing, S::app(), general, {.mainScreenMode = M::sellerActiveListings}},
        {K::fillSellerActiveListingSpecifics, S::app(), general, {.mainScreenMode = M::sellerActiveListings}},
        {K::syncEbaySellerListings, S::app(), general, {.mainScreenMode = M::sellerActiveListings}},
        {K::syncEbayAccountData, S::app(), general, {.showsEbayAccountDataSheet = true}},
        {K::publishSavedDraft, S::app(), general, {}},
        {K::publishPostRunDraft, S::app(), general, {}},
        {K::changeSavedDraftCategory, S::app(), general, {}},
        {K::changePostRunDraftCategory, S::app(), general, {}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        AppOperationLock lock = lockWith("x", AppOperationStatus::running());
        lock.kind = cases[i].kind;
        lock.scope = cases[i].scope;
        EXPECT_EQ(operations::revealTarget(lock, cases[i].workflow), cases[i].expected) << "case " << i;
    }
}

} // namespace
} // namespace quendral
