#include "QuendralWorkflowCore/DraftEditing/DraftSaveWorkflowCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quendral {
namespace {

namespace Workflow = DraftSaveWorkflowCoordinator;
using Events = std::vector<std::string>;
using Snapshots = std::map<Uuid, ListingEditorSnapshot>;

const Uuid rowA = *Uuid::parse("00000000-0000-4000-8000-00000000000A");
const Uuid rowB = *Uuid::parse("00000000-0000-4000-8000-00000000000B");
const Uuid rowC = *Uuid::parse("00000000-0000-4000-8000-00000000000C");
const Uuid draft1 = *Uuid::parse("00000000-0000-4000-8000-0000000000D1");
const Uuid draft2 = *Uuid::parse("00000000-0000-4000-8000-0000000000D2");

std::string shortID(const Uuid& id) { return id.uuidString().substr(34); }

std::string joined(const std::vector<Uuid>& ids)
{
    std::string text;
    for (const auto& id : ids) text += (text.empty() ? "" : ",") + shortID(id);
    return text;
}

ListingEditorSnapshot titled(std::string title)
{
    ListingEditorSnapshot snapshot;
    snapshot.title = std::move(title);
    snapshot.sku = "SKU-1";
    return snapshot;
}

/// A store whose calls are recorded in order; the report and the rows the
/// save manages are set by each test.
struct FakeStore {
    Events events;
    DraftSaveGuardrailReport report;
    /// Rows the save fails for.
    std::vector<Uuid> failingRows;
    /// Titles taken by saved drafts, for the copy title.
    std::vector<std::string> savedTitles;
    Snapshots savedSnapshots;

    Workflow::Dependencies dependencies()
    {
        return {
            .analyzeGuardrails =
                [this](const std::vector<Uuid>& rowIDs, const Snapshots&) {
                    events.push_back("analyze " + joined(rowIDs));
                    return report;
                },
            .uniqueDraftCopyTitle =
                [this](const std::string& base, const std::vector<std::string>& reserved) {
                    for (int number = 2;; ++number) {
                        auto candidate = base + " (Copy " + std::to_string(number) + ")";
                        const auto taken = [&](const std::vector<std::string>& titles) {
                            return std::find(titles.begin(), titles.end(), candidate) != titles.end();
                        };
                        if (!taken(reserved) && !taken(savedTitles)) return candidate;
                    }
                },
            .deleteSavedDrafts = [this](const std::vector<Uuid>& ids) { events.push_back("delete " + joined(ids)); },
            .saveRowsAsDrafts =
                [this](const std::vector<Uuid>& rowIDs, const Snapshots& snapshots) {
                    events.push_back("save " + joined(rowIDs));
                    savedSnapshots = snapshots;
                    std::vector<Uuid> saved;
                    for (const auto& id : rowIDs) {
                        if (std::find(failingRows.begin(), failingRows.end(), id) == failingRows.end()) {
                            saved.push_back(id);
                        }
                    }
                    return saved;
                },
        };
    }
};

DraftTitleConflict conflict(const Uuid& row, std::string title, std::vector<Uuid> drafts)
{
    std::vector<std::string> titles(drafts.size(), title);
    return {.rowID = row,
            .attemptedTitle = title,
            .conflictingDraftIDs = std::move(drafts),
            .conflictingDraftTitles = std::move(titles)};
}

TEST(DraftSaveWorkflowCoordinatorTest, StartingASaveWithoutRowsAnalysesNothing)
{
    FakeStore store;
    EXPECT_TRUE(Workflow::startSave({}, {}, store.dependencies()).isNoRows());
    EXPECT_TRUE(store.events.empty());
}

TEST(DraftSaveWorkflowCoordinatorTest, RepeatedRowsAreAnalysedAndSavedOnceAtTheirFirstPlace)
{
    FakeStore store;
    const Snapshots snapshots{{rowA, titled("Lamp")}, {rowB, titled("Vase")}};
    const auto outcome = Workflow::startSave({rowB, rowA, rowB, rowB}, snapshots, store.dependencies());
    ASSERT_TRUE(outcome.ready());
    EXPECT_EQ(outcome.ready()->rowIDs, (std::vector<Uuid>{rowB, rowA}));
    EXPECT_TRUE(outcome.ready()->replacingDraftIDs().empty());

    const auto result = Workflow::execute(*outcome.ready(), store.dependencies());
    EXPECT_EQ(result.savedRowIDs, (std::vector<Uuid>{rowB, rowA}));
    EXPECT_EQ(store.events, (Events{"analyze 0B,0A", "save 0B,0A"}));
}

TEST(DraftSaveWorkflowCoordinatorTest, OneExactDuplicateStopsTheWholeSave)
{
    FakeStore store;
    store.report.exactDuplicateMatches = {
        {.rowID = rowB, .attemptedTitle = "Vase", .existingDraftID = draft2, .existingDraftTitle = "Vase"},
        {.rowID = rowC, .attemptedTitle = "Cup", .existingDraftID = draft1, .existingDraftTitle = "Cup"},
    };
    store.report.titleConflicts = {conflict(rowA, "Lamp", {draft1})};

    const auto outcome = Workflow::startSave({rowA, rowB, rowC}, {}, store.dependencies());
    ASSERT_TRUE(outcome.exactDuplicateAlert());
    EXPECT_EQ(*outcome.exactDuplicateAlert(),
              (DraftExactDuplicateAlertContext{.existingDraftID = draft2, .attemptedTitle = "Vase"}));
    EXPECT_EQ(outcome.exactDuplicateAlert()->message(),
              "A matching draft already exists for \"Vase\". Open the existing draft or cancel.");
    EXPECT_EQ(store.events, (Events{"analyze 0A,0B,0C"}));
}

TEST(DraftSaveWorkflowCoordinatorTest, TitleConflictsWaitForTheSellersChoice)
{
    FakeStore store;
    store.report.titleConflicts = {conflict(rowA, "Lamp", {draft1})};
    const Snapshots snapshots{{rowA, titled("Lamp")}, {rowB, titled("Vase")}};

    const auto outcome = Workflow::startSave({rowA, rowB}, snapshots, store.dependencies());
    ASSERT_TRUE(outcome.titleConflicts());
    EXPECT_EQ(*outcome.titleConflicts(), (PendingDraftSaveRequest{.rowIDs = {rowA, rowB},
                                                                  .snapshotsByRowID = snapshots,
                                                                  .titleConflicts = store.report.titleConflicts}));
    EXPECT_EQ(store.events, (Events{"analyze 0A,0B"}));
}

TEST(DraftSaveWorkflowCoordinatorTest, SaveAsCopyReservesEachCopyTitleBeforeTheNext)
{
    FakeStore store;
    store.savedTitles = {"Lamp"};
    const PendingDraftSaveRequest pending{
        .rowIDs = {rowA, rowB, rowC},
        .snapshotsByRowID = {{rowA, titled("Lamp")}, {rowB, titled("  \n")}, {rowC, titled("Vase")}},
        // Row B's snapshot title is blank, so the attempted title is its base.
        .titleConflicts = {conflict(rowA, "Lamp", {draft1}), conflict(rowB, "Lamp", {draft1})},
    };

    const auto request = Workflow::resolveAsCopy(pending, store.dependencies());
    EXPECT_EQ(request.rowIDs, pending.rowIDs);
    EXPECT_EQ(request.snapshotsByRowID.at(rowA).title, "Lamp (Copy 2)");
    EXPECT_EQ(request.snapshotsByRowID.at(rowB).title, "Lamp (Copy 3)");
    // Only the title changes, and rows without a conflict keep theirs.
    EXPECT_EQ(request.snapshotsByRowID.at(rowA).sku, "SKU-1");
    EXPECT_EQ(request.snapshotsByRowID.at(rowC).title, "Vase");
    EXPECT_TRUE(request.replacingDraftIDs().empty());

    Workflow::execute(request, store.dependencies());
    EXPECT_EQ(store.events, (Events{"save 0A,0B,0C"}));
}

TEST(DraftSaveWorkflowCoordinatorTest, SaveAsCopyKeepsAnUntrimmedTitleAsItsBase)
{
    FakeStore store;
    const PendingDraftSaveRequest pending{.rowIDs = {rowA},
                                          .snapshotsByRowID = {{rowA, titled(" Lamp ")}},
                                          .titleConflicts = {conflict(rowA, "Lamp", {draft1})}};
    EXPECT_EQ(Workflow::resolveAsCopy(pending, store.dependencies()).snapshotsByRowID.at(rowA).title,
              " Lamp  (Copy 2)");
}

TEST(DraftSaveWorkflowCoordinatorTest, ReplaceExistingSavesFirstAndDeletesEachReplacedDraftOnce)
{
    FakeStore store;
    const PendingDraftSaveRequest pending{
        .rowIDs = {rowA, rowB},
        .snapshotsByRowID = {{rowA, titled("Lamp")}, {rowB, titled("Lamp")}},
        .titleConflicts = {conflict(rowA, "Lamp", {draft1, draft2}), conflict(rowB, "Lamp", {draft2, draft1})},
    };

    const auto request = Workflow::resolveByReplacing(pending);
    EXPECT_EQ(request.snapshotsByRowID, pending.snapshotsByRowID);
    EXPECT_EQ(request.replacingDraftIDs(), (std::vector<Uuid>{draft1, draft2}));

    const auto result = Workflow::execute(request, store.dependencies());
    EXPECT_EQ(result.savedRowIDs, (std::vector<Uuid>{rowA, rowB}));
    EXPECT_EQ(store.events, (Events{"save 0A,0B", "delete D1,D2"}));
}

// Deleting before saving lost the existing drafts whenever the save failed.
TEST(DraftSaveWorkflowCoordinatorTest, ReplaceExistingKeepsTheDraftsOfRowsThatFailedToSave)
{
    struct Case {
        const char* name;
        std::vector<Uuid> failingRows;
        Events events;
    };
    const std::vector<Case> cases{
        {"every row failed", {rowA, rowB}, {"save 0A,0B"}},
        {"row B failed", {rowB}, {"save 0A,0B", "delete D1"}},
        {"row A failed", {rowA}, {"save 0A,0B", "delete D2"}},
    };
    const PendingDraftSaveRequest pending{
        .rowIDs = {rowA, rowB},
        .snapshotsByRowID = {{rowA, titled("Lamp")}, {rowB, titled("Vase")}},
        .titleConflicts = {conflict(rowA, "Lamp", {draft1}), conflict(rowB, "Vase", {draft2})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStore store;
        store.failingRows = c.failingRows;
        Workflow::execute(Workflow::resolveByReplacing(pending), store.dependencies());
        EXPECT_EQ(store.events, c.events);
    }
}

TEST(DraftSaveWorkflowCoordinatorTest, ConflictDialogMessages)
{
    PendingDraftSaveRequest pending;
    EXPECT_EQ(Workflow::conflictDialogMessage(std::nullopt),
              "One or more selected listings already use the same title as an existing saved draft.");
    pending.titleConflicts = {conflict(rowA, "Brass \"Desk\" Lamp", {draft1})};
    EXPECT_EQ(Workflow::conflictDialogMessage(pending),
              "A saved draft already uses \"Brass \"Desk\" Lamp\". Choose Save as Copy, Replace Existing, or Cancel.");
    pending.titleConflicts.push_back(conflict(rowB, "Vase", {draft2}));
    pending.titleConflicts.push_back(conflict(rowC, "Cup", {draft2}));
    EXPECT_EQ(Workflow::conflictDialogMessage(pending),
              "3 selected listings have titles that already exist in saved drafts. Choose Save as Copy, Replace "
              "Existing, or Cancel.");
}

} // namespace
} // namespace quendral
