#include "QuendralWorkflowCore/DraftEditing/PostRunDraftSaveCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Coordinator = PostRunDraftSaveCoordinator;
using Ids = std::vector<Uuid>;

const Uuid rowA = *Uuid::parse("00000000-0000-4000-8000-00000000000A");
const Uuid rowB = *Uuid::parse("00000000-0000-4000-8000-00000000000B");
const Uuid rowC = *Uuid::parse("00000000-0000-4000-8000-00000000000C");
const Uuid rowD = *Uuid::parse("00000000-0000-4000-8000-00000000000D");
const Uuid draft1 = *Uuid::parse("00000000-0000-4000-8000-0000000000D1");

TEST(PostRunDraftSaveCoordinatorTest, DisplayOrderPutsSavedDraftSourcesFirst)
{
    struct Case {
        const char* name;
        Ids queue;
        Ids savedSources;
        Ids expected;
    };
    const std::vector<Case> cases{
        {"sources in the saved list's order", {rowA, rowB, rowC}, {rowB, rowA}, {rowB, rowA, rowC}},
        {"sources outside the queue are ignored", {rowA, rowC}, {rowD, rowC}, {rowC, rowA}},
        {"repeats appear once", {rowA, rowB, rowA}, {rowB, rowB}, {rowB, rowA}},
        {"no saved drafts", {rowC, rowA}, {}, {rowC, rowA}},
        {"empty queue", {}, {rowA}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Coordinator::orderedDisplayRowIDs(c.queue, c.savedSources), c.expected);
    }
}

TEST(PostRunDraftSaveCoordinatorTest, SelectionFollowsDisplayOrderAndDropsRowsNoLongerShown)
{
    EXPECT_EQ(Coordinator::orderedSelectedRowIDs({rowA, rowC, rowD}, {rowC, rowB, rowA}), (Ids{rowC, rowA}));
    EXPECT_TRUE(Coordinator::orderedSelectedRowIDs({rowA}, {}).empty());
}

TEST(PostRunDraftSaveCoordinatorTest, PreparationKeepsRowsThatRanSuccessfully)
{
    std::map<Uuid, RowRunResult> results;
    results[rowA].status = RowRunStatus::success;
    results[rowB].status = RowRunStatus::failed;
    results[rowC].status = RowRunStatus::success;
    Ids snapshotsAsked;
    const Coordinator::PrepareDependencies dependencies{
        .runResultByRowID = [&](const Uuid& id) -> std::optional<RowRunResult> {
            const auto found = results.find(id);
            return found == results.end() ? std::nullopt : std::optional(found->second);
        },
        .snapshotForEligibleRow =
            [&](const Uuid& id, const RowRunResult&) {
                snapshotsAsked.push_back(id);
                ListingEditorSnapshot snapshot;
                snapshot.title = id.uuidString().substr(34);
                return snapshot;
            },
    };

    const auto prepared = Coordinator::prepareSelectedRows({rowC, rowB, rowA, rowD}, dependencies);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->rowIDs, (Ids{rowC, rowA}));
    EXPECT_EQ(prepared->snapshotsByRowID.at(rowA).title, "0A");
    EXPECT_EQ(prepared->snapshotsByRowID.size(), 2u);
    EXPECT_EQ(snapshotsAsked, (Ids{rowC, rowA}));

    snapshotsAsked.clear();
    EXPECT_FALSE(Coordinator::prepareSelectedRows({rowB, rowD}, dependencies));
    EXPECT_TRUE(snapshotsAsked.empty());
}

TEST(PostRunDraftSaveCoordinatorTest, StartMapsEachOutcomeToTheViewsNextState)
{
    const DraftExactDuplicateAlertContext alert{.existingDraftID = draft1, .attemptedTitle = "Lamp"};
    const PendingDraftSaveRequest pending{.rowIDs = {rowA}, .titleConflicts = {{.rowID = rowA}}};
    const DraftSaveExecutionRequest ready{.rowIDs = {rowA, rowB}};
    struct Case {
        const char* name;
        DraftSaveStartOutcome outcome;
        PostRunDraftSaveStartResult expected;
    };
    const std::vector<Case> cases{
        {"exact duplicate", {alert}, {.nextDraftExactDuplicateAlertContext = alert}},
        {"title conflicts",
         {pending},
         {.nextPendingDraftSaveRequest = pending, .nextShowingDraftSaveConflictDialog = true}},
        {"ready", {ready}, {.nextIsSavingSelectedDrafts = true, .executionRequest = ready}},
        {"no rows", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        const Coordinator::StartDependencies dependencies{
            .startSave = [&](const Ids& rowIDs, const std::map<Uuid, ListingEditorSnapshot>&) {
                ++calls;
                EXPECT_EQ(rowIDs, (Ids{rowA, rowB}));
                return c.outcome;
            }};
        EXPECT_EQ(Coordinator::startSave({.rowIDs = {rowA, rowB}}, dependencies), c.expected);
        EXPECT_EQ(calls, 1);

        calls = 0;
        EXPECT_FALSE(Coordinator::startSave({.rowIDs = {rowA, rowB}, .isAlreadySaving = true}, dependencies));
        EXPECT_EQ(calls, 0);
    }
}

} // namespace
} // namespace quendral
