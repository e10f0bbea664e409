// The draft queue's backend over the real draft workflows: the selected draft
// and the marked rows kept apart, the detail column's state, and what each
// card shows besides its prepared entry.

#include "QuendralMornex/DraftQueue/DraftQueueWorkspace.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

// The literals must stay well formed: the parsed optional is dereferenced at start-up, before a
// test could report a bad one.
const Uuid okRow = *Uuid::parse("00000000-0000-4000-8000-0000000001A1");
const Uuid failedRow = *Uuid::parse("00000000-0000-4000-8000-0000000001B1");
const Uuid otherRow = *Uuid::parse("00000000-0000-4000-8000-0000000001C1");

// The rotation is stored exactly as given, negative values included, so a test can see how the
// card normalises it.
ImportedImage queuePhotoNamed(std::string storedFilename, int rotation = 0)
{
    ImportedImage image;
    image.id = Uuid::random();
    image.originalFilename = "IMG.jpg";
    image.storedFilename = std::move(storedFilename);
    image.rotationDegrees = rotation;
    return image;
}

// Failed and successful results carry the same item and run time, so a difference between their
// cards comes from the status.
RowRunResult queueRowResult(const Uuid& rowID, RowRunStatus status)
{
    RowRunResult result;
    result.rowID = rowID;
    result.status = status;
    result.identifiedItem = "Brass lamp";
    result.runAt = *date::parseIso8601("2026-03-05T15:45:00Z");
    return result;
}

// Wires the workspace to real workflows and a real store, with a hand-run queue in place of the
// event loop. Both objects are built on viewState, and the workspace also on the workflows, so the
// member order matters: destruction runs in reverse and takes the workspace first, then the
// workflows, then the state.
struct DraftQueueWorkspaceTest : ::testing::Test, test_support::AppStoreFixture {
    DraftQueueWorkspaceTest()
    {
        workflows = std::make_unique<DraftWorkflowController>(viewState, store());
        // Holding the refresh turns back lets a test look at the cards between the seeding and the
        // later steps. The hook has to be set before the first refresh.
        workflows->wiring().scheduleListingEntriesRefreshTurn = [this](std::function<void()> turn) {
            turns.push_back(std::move(turn));
        };
        workspace = std::make_unique<DraftQueueWorkspace>(viewState, store(), *workflows);
    }

    /// A successful row with a photo, a failed row, and a successful row whose
    /// photo has a stored name that is not a plain file name.
    void showRun()
    {
        // The order counts: okRow comes first, so it is the row the selection falls back to when
        // no valid row is chosen.
        store().photoLibrary()->setRows({{.id = okRow, .images = {queuePhotoNamed("lamp.jpg", -90)}},
                                         {.id = failedRow, .images = {queuePhotoNamed("robot.jpg")}},
                                         {.id = otherRow, .images = {queuePhotoNamed("../../etc/passwd")}}});
        store().photoLibrary()->setRowRunResultsByRowID({{okRow, queueRowResult(okRow, RowRunStatus::success)},
                                                         {failedRow, queueRowResult(failedRow, RowRunStatus::failed)},
                                                         {otherRow, queueRowResult(otherRow, RowRunStatus::success)}});
        // Rows and results are not enough for the queue: the view state must also be in post-run
        // collapse mode with a run preset named.
        viewState.updateDraftsState([](DraftsViewState& state) {
            state.isPostRunCollapseMode = true;
            state.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
        });
    }
    // Starts a refresh and runs it to the end. A turn may queue another while it runs, so it is
    // taken off the deque before being called, and the loop goes on until none is left.
    void refreshCards()
    {
        workflows->refreshPostRunListingEntries();
        while (!turns.empty()) {
            auto turn = std::move(turns.front());
            turns.pop_front();
            turn();
        }
    }
    // Reads a card's value through the model index, the way a view's delegate does.
    QVariant role(int row, PostRunListingEntriesModel::Role role) const
    {
        PostRunListingEntriesModel& model = *workspace->entries();
        return model.data(model.index(row), role);
    }

    MainViewState viewState;
    std::unique_ptr<DraftWorkflowController> workflows;
    std::unique_ptr<DraftQueueWorkspace> workspace;
    std::deque<std::function<void()>> turns;
};

QString idText(const Uuid& id) { return QString::fromStdString(id.uuidString()); }

// Two separate pieces of state are checked after each action: expandedRunRowID in the shell state
// for the selected card, and selectedRowIDsForDraftSaving in the drafts state for the marks.
TEST_F(DraftQueueWorkspaceTest, ACardClickSelectsAndItsToggleMarksEachLeavingTheOtherAlone)
{
    showRun();
    workspace->appeared();
    // No card has been clicked yet, so the first row is reported.
    EXPECT_EQ(workspace->selectedRowId(), idText(okRow));

    workspace->selectRow(idText(otherRow));
    EXPECT_EQ(viewState.shellState().expandedRunRowID, otherRow);
    EXPECT_TRUE(viewState.draftsState().selectedRowIDsForDraftSaving.empty());

    workspace->toggleMarked(idText(okRow));
    EXPECT_EQ(viewState.draftsState().selectedRowIDsForDraftSaving, std::set<Uuid>{okRow});
    EXPECT_EQ(viewState.shellState().expandedRunRowID, otherRow);

    // A failed row cannot be marked, and a row outside the queue cannot be selected.
    workspace->toggleMarked(idText(failedRow));
    EXPECT_EQ(viewState.draftsState().selectedRowIDsForDraftSaving, std::set<Uuid>{okRow});
    workspace->selectRow(idText(Uuid::random()));
    EXPECT_EQ(viewState.shellState().expandedRunRowID, otherRow);

    // The badge counts marks, not the selected card: okRow is marked while otherRow is the one
    // selected.
    EXPECT_EQ(workspace->selectionBadgeText(), QStringLiteral("1 selected"));
    EXPECT_TRUE(workspace->canActOnMarkedRows());
    workspace->toggleSelectAll();
    EXPECT_EQ(workspace->selectAllTitle(), QStringLiteral("Deselect All"));
    // Select All adds otherRow to the mark already on okRow and passes over the failed row. The
    // title still flips, so "all" means all the markable rows.
    EXPECT_EQ(viewState.draftsState().selectedRowIDsForDraftSaving, (std::set<Uuid>{okRow, otherRow}));

    // The request raises the confirmation flag in the shell state; the test stops there, without
    // confirming.
    workspace->requestDeleteMarked();
    EXPECT_TRUE(viewState.shellState().showingDraftPoolDeleteConfirmation);
}

TEST_F(DraftQueueWorkspaceTest, TheSelectionIsAnnouncedOnlyWhenItMoves)
{
    // The detail pane names its row from the selection and, in doing so, writes
    // view state back; announcing an unmoved selection then loops the binding.
    showRun();
    workspace->appeared();
    // The spy is attached after appeared(), so the opening selection is not counted.
    QSignalSpy moved(workspace.get(), &DraftQueueWorkspace::selectedRowIdChanged);
    workspace->toggleMarked(idText(okRow));
    viewState.updateDraftsState([](DraftsViewState& state) { state.isHydratingPostRunDraftPool = false; });
    refreshCards();
    // A mark, an unrelated drafts state write and a full refresh have all passed, with okRow
    // selected throughout.
    EXPECT_EQ(moved.count(), 0);
    workspace->selectRow(idText(otherRow));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(workspace->selectedRowId(), idText(otherRow));
    // The selected row leaves the queue: the selection moves to the first row.
    store().photoLibrary()->setRows({store().photoLibrary()->rows()[0], store().photoLibrary()->rows()[1]});
    // Keeping rows 0 and 1 drops otherRow, the selected one. The spy's count runs on from before:
    // one for the click, one for this fallback, 2 in total.
    EXPECT_EQ(workspace->selectedRowId(), idText(okRow));
    EXPECT_EQ(moved.count(), 2);
}

// Walks the states in turn: no rows, a successful row, a failed row, then loading.
TEST_F(DraftQueueWorkspaceTest, TheDetailColumnFollowsTheSelectionAndTheQueuesLoading)
{
    using State = DraftQueueWorkspace::DetailState;
    EXPECT_EQ(workspace->detailState(), State::NoSelection);
    EXPECT_FALSE(workspace->hasCompletedRows());

    showRun();
    EXPECT_TRUE(workspace->hasCompletedRows());
    // Not clicked yet, or a row that left the queue: the first row is the one shown.
    viewState.updateShellState([](ShellViewState& state) { state.expandedRunRowID = Uuid::random(); });
    // The random id matches no row in the queue, so okRow is reported, and its successful result
    // gives the editor.
    EXPECT_EQ(workspace->selectedRowId(), idText(okRow));
    EXPECT_EQ(workspace->detailState(), State::Editor);
    workspace->selectRow(idText(failedRow));
    EXPECT_EQ(workspace->detailState(), State::Failed);
    viewState.updateDraftsState([](DraftsViewState& state) { state.isHydratingPostRunDraftPool = true; });
    // The failed row is still selected here, so loading takes precedence over the failed state.
    EXPECT_EQ(workspace->detailState(), State::Hydrating);
}

TEST_F(DraftQueueWorkspaceTest, CardsShowTheirEntryAndAnUnusablePhotoNameShowsThePlaceholder)
{
    showRun();
    workflows->refreshPostRunListingEntries(); // the seed only: placeholders
    PostRunListingEntriesModel& model = *workspace->entries();
    ASSERT_EQ(model.rowCount(), 3);
    // The turns are still queued, so the card holds the seeded placeholder and not a verdict.
    EXPECT_EQ(role(0, PostRunListingEntriesModel::ReadinessKindRole).toString(), QStringLiteral("checking"));
    EXPECT_EQ(role(0, PostRunListingEntriesModel::ReadinessTextRole).toString(),
              QStringLiteral("Checking readiness..."));
    // Drained in place because refreshCards() would begin a second refresh instead of finishing
    // this one.
    while (!turns.empty()) {
        auto turn = std::move(turns.front());
        turns.pop_front();
        turn();
    }
    EXPECT_NE(role(0, PostRunListingEntriesModel::ReadinessKindRole).toString(), QStringLiteral("checking"));

    // Positions are looked up by id, so the checks below don't depend on the order of the cards.
    const int ok = model.rowOf(idText(okRow));
    const int failed = model.rowOf(idText(failedRow));
    const int other = model.rowOf(idText(otherRow));
    const std::filesystem::path lamp = store().backings().imageFolder / "lamp.jpg";
    EXPECT_EQ(role(ok, PostRunListingEntriesModel::ImageURLRole).toUrl(),
              QUrl::fromLocalFile(QString::fromStdString(lamp.string())));
    // The photo was stored with -90 degrees, and the card gives the same turn as a positive angle:
    // -90 + 360 = 270.
    EXPECT_EQ(role(ok, PostRunListingEntriesModel::ImageRotationDegreesRole).toInt(), 270);
    // The stored name holds folder separators, so it is not joined to the image folder and the URL
    // stays empty.
    EXPECT_TRUE(role(other, PostRunListingEntriesModel::ImageURLRole).toUrl().isEmpty());
    EXPECT_TRUE(role(ok, PostRunListingEntriesModel::IsMarkableRole).toBool());
    EXPECT_FALSE(role(failed, PostRunListingEntriesModel::IsMarkableRole).toBool());
    // The result has no suggested title, so the card shows the identified item.
    EXPECT_EQ(role(ok, PostRunListingEntriesModel::TitleTextRole).toString(), QStringLiteral("Brass lamp"));

    viewState.updateOperationsState(
        [](DraftOperationsViewState& state) { state.queuedPostRunDraftPublishRowIDs = {okRow}; });
    // The status follows the operations state without another refreshCards() call; a row outside
    // the queued set gives an empty string.
    EXPECT_EQ(role(ok, PostRunListingEntriesModel::PublishQueueStatusRole).toString(), QStringLiteral("queued"));
    EXPECT_EQ(role(other, PostRunListingEntriesModel::PublishQueueStatusRole).toString(), QString());
    workspace->selectRow(idText(otherRow));
    // Selection moves between cards in the same way, switching one on and the other off.
    EXPECT_TRUE(role(other, PostRunListingEntriesModel::IsSelectedRole).toBool());
    EXPECT_FALSE(role(ok, PostRunListingEntriesModel::IsSelectedRole).toBool());
}

} // namespace
} // namespace quendral
