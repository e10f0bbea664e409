// The draft queue's card refresh, with the event loop stepped by hand: each
// yield of the refresh is a turn the test runs when it chooses.

#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

const Uuid rowA = *Uuid::parse("00000000-0000-4000-8000-0000000000A1");
const Uuid rowB = *Uuid::parse("00000000-0000-4000-8000-0000000000B1");
const Uuid rowC = *Uuid::parse("00000000-0000-4000-8000-0000000000C1");

ImportedImage refreshPhoto(std::string storedFilename)
{
    ImportedImage image;
    image.id = Uuid::random();
    image.originalFilename = "IMG.jpg";
    image.storedFilename = std::move(storedFilename);
    return image;
}

RowRunResult refreshResult(const Uuid& rowID, std::string identifiedItem)
{
    RowRunResult result;
    result.rowID = rowID;
    result.status = RowRunStatus::success;
    result.identifiedItem = std::move(identifiedItem);
    result.ebayTitleSuggestion = result.identifiedItem + " (suggested)";
    result.ebaySuggestedListPrice = "24.5";
    result.runAt = *date::parseIso8601("2026-03-05T15:45:00Z");
    return result;
}

struct PostRunListingEntriesRefreshTest : ::testing::Test, test_support::AppStoreFixture {
    PostRunListingEntriesRefreshTest()
    {
        queue = std::make_unique<DraftWorkflowController>(viewState, store());
        queue->wiring().scheduleListingEntriesRefreshTurn = [this](std::function<void()> turn) {
            turns.push_back(std::move(turn));
        };
    }

    PhotoLibraryStore& library() { return *store().photoLibrary(); }

    /// Rows A, B and C of a finished Draft Builder run, shown as the queue.
    void showRun()
    {
        library().setRows({{.id = rowA, .images = {refreshPhoto("a.jpg"), refreshPhoto("a2.jpg")}},
                           {.id = rowB, .images = {refreshPhoto("b.jpg")}},
                           {.id = rowC, .images = {}}});
        library().setRowRunResultsByRowID({{rowA, refreshResult(rowA, "Brass lamp")},
                                           {rowB, refreshResult(rowB, "Tin robot")},
                                           {rowC, refreshResult(rowC, "Oak box")}});
        viewState.updateDraftsState([](DraftsViewState& state) {
            state.isPostRunCollapseMode = true;
            state.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
        });
    }

    /// Runs the refresh's next turn of the event loop.
    void step()
    {
        ASSERT_FALSE(turns.empty());
        std::function<void()> turn = std::move(turns.front());
        turns.pop_front();
        turn();
    }

    const std::vector<PostRunListingEntry>& cards() const
    {
        return *viewState.draftsState().postRunListingEntriesCache;
    }
    std::vector<Uuid> cardIDs() const
    {
        std::vector<Uuid> ids;
        for (const PostRunListingEntry& entry : cards()) ids.push_back(entry.rowID);
        return ids;
    }
    /// Which cards are full ones (their readiness known), in order.
    std::vector<bool> rebuilt() const
    {
        std::vector<bool> flags;
        for (const PostRunListingEntry& entry : cards()) flags.push_back(entry.readiness.has_value());
        return flags;
    }
    const PostRunListingEntry& card(const Uuid& rowID) const
    {
        for (const PostRunListingEntry& entry : cards()) {
            if (entry.rowID == rowID) return entry;
        }
        throw std::runtime_error("no card");
    }
    void editTitle(const Uuid& rowID, const std::string& title)
    {
        ListingEditorDraft draft = queue->listingDraft(rowID, library().rowRunResultsByRowID().at(rowID));
        draft.title = title;
        viewState.updateDraftsState([&](DraftsViewState& state) { state.listingDraftsByRowID[rowID] = draft; });
    }
    bool refreshRunning() const { return viewState.draftsState().postRunListingEntriesRefreshTask.has_value(); }

    MainViewState viewState;
    std::unique_ptr<DraftWorkflowController> queue;
    std::deque<std::function<void()>> turns;
};

TEST_F(PostRunListingEntriesRefreshTest, TheSeedShowsAtOnceThenTwoRowsPerTurnSelectedRowFirst)
{
    showRun();
    queue->schedulePostRunListingEntriesRefresh(rowB);
    // Placeholders at once, in display order, before any turn.
    EXPECT_EQ(cardIDs(), (std::vector<Uuid>{rowA, rowB, rowC}));
    EXPECT_EQ(rebuilt(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(refreshRunning());
    ASSERT_EQ(turns.size(), 1u);

    step(); // B and A rebuilt, published together
    EXPECT_EQ(cardIDs(), (std::vector<Uuid>{rowA, rowB, rowC}));
    EXPECT_EQ(rebuilt(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(turns.size(), 1u);

    step(); // C is the last row: published, and the refresh ends
    EXPECT_EQ(rebuilt(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(turns.empty());
    EXPECT_FALSE(refreshRunning());
    EXPECT_EQ(viewState.draftsState().postRunListingEntriesRefreshTaskID, std::nullopt);

    const PostRunListingEntry& a = card(rowA);
    EXPECT_EQ(a.titleText, "Brass lamp (suggested)");
    ASSERT_TRUE(a.previewImage.has_value());
    EXPECT_EQ(a.previewImage->storedFilename, "a.jpg");
    ASSERT_TRUE(a.snapshot.has_value());
    EXPECT_EQ(*a.snapshot, queue->postRunFallbackSnapshot(a.result));
    EXPECT_EQ(card(rowC).previewImage, std::nullopt);
    // The unedited listing was kept as a side effect of building the card.
    EXPECT_EQ(viewState.draftsState().postRunOriginalSnapshotCacheByRowID->size(), 3u);
}

// Every view of the window follows the drafts state, so a turn tells it once:
// its cards, the originals they were built from and, on the last turn, the
// refresh's end come in one change.
TEST_F(PostRunListingEntriesRefreshTest, EachTurnChangesTheDraftsStateOnce)
{
    showRun();
    queue->schedulePostRunListingEntriesRefresh(rowB);
    int changes = 0;
    QObject::connect(&viewState, &MainViewState::draftsStateChanged, [&changes] { ++changes; });

    step(); // B and A
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(viewState.draftsState().postRunOriginalSnapshotCacheByRowID->size(), 2u);
    step(); // C, and the end
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(refreshRunning());
    const auto& originals = *viewState.draftsState().postRunOriginalSnapshotCacheByRowID;
    for (const Uuid& rowID : {rowA, rowB, rowC}) {
        const RowRunResult& result = library().rowRunResultsByRowID().at(rowID);
        ASSERT_TRUE(originals.contains(rowID));
        EXPECT_EQ(originals.at(rowID).runAt, result.runAt);
        EXPECT_EQ(originals.at(rowID).snapshot, card(rowID).snapshot);
    }

    // A refresh over cards whose originals are kept builds none again and keeps the cache as it was.
    const auto kept = viewState.draftsState().postRunOriginalSnapshotCacheByRowID;
    queue->schedulePostRunListingEntriesRefresh(std::nullopt);
    changes = 0;
    step();
    step();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(viewState.draftsState().postRunOriginalSnapshotCacheByRowID, kept);
}

TEST_F(PostRunListingEntriesRefreshTest, WhileTheQueueIsPreparedEachRowIsPublishedOnItsOwnTurn)
{
    showRun();
    viewState.updateDraftsState([](DraftsViewState& state) { state.isHydratingPostRunDraftPool = true; });
    queue->schedulePostRunListingEntriesRefresh(rowC);
    step();
    EXPECT_EQ(rebuilt(), (std::vector<bool>{false, false, true}));
    step();
    EXPECT_EQ(rebuilt(), (std::vector<bool>{true, false, true}));
    step();
    EXPECT_EQ(rebuilt(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(turns.empty());
    EXPECT_FALSE(refreshRunning());
}

TEST_F(PostRunListingEntriesRefreshTest, PlaceholdersShowTheEditedDraftOrTheResultWithoutJudgingIt)
{
    showRun();
    editTitle(rowA, "My brass lamp");
    queue->schedulePostRunListingEntriesRefresh(std::nullopt);
    const PostRunListingEntry& edited = card(rowA);
    EXPECT_EQ(edited.titleText, "My brass lamp");
    EXPECT_TRUE(edited.snapshot.has_value());
    EXPECT_EQ(edited.readiness, std::nullopt);
    const PostRunListingEntry& plain = card(rowB);
    EXPECT_EQ(plain.titleText, "Tin robot");
    EXPECT_EQ(plain.snapshot, std::nullopt);
    EXPECT_EQ(plain.priceText, queue->preferredSuggestedPriceText(plain.result));
    // A title of only white space shows the identified item.
    editTitle(rowC, " \n ");
    queue->refreshPostRunListingEntry(rowC);
    EXPECT_EQ(card(rowC).titleText, "Oak box");
}

TEST_F(PostRunListingEntriesRefreshTest, ASecondRequestCancelsTheFirstAndKeepsWhatItPublished)
{
    showRun();
    queue->schedulePostRunListingEntriesRefresh(rowB);
    step();
    const Uuid secondBefore = *viewState.draftsState().postRunListingEntriesRefreshTaskID;
    queue->schedulePostRunListingEntriesRefresh(rowC);
    const Uuid second = *viewState.draftsState().postRunListingEntriesRefreshTaskID;
    EXPECT_NE(second, secondBefore);
    // The new seed keeps the cards the first refresh already built.
    EXPECT_EQ(rebuilt(), (std::vector<bool>{true, true, false}));
    ASSERT_EQ(turns.size(), 2u);

    step(); // the first refresh's turn: it stops and leaves the second one's handle and token alone
    EXPECT_EQ(rebuilt(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(viewState.draftsState().postRunListingEntriesRefreshTaskID, second);
    EXPECT_TRUE(refreshRunning());

    step(); // the second: C then A
    EXPECT_EQ(rebuilt(), (std::vector<bool>{true, true, true}));
    step();
    EXPECT_FALSE(refreshRunning());
}

TEST_F(PostRunListingEntriesRefreshTest, ACancelledRefreshPublishesNothingMore)
{
    showRun();
    queue->schedulePostRunListingEntriesRefresh(rowA);
    viewState.updateDraftsState([](DraftsViewState& state) { state.cancelPostRunListingEntriesRefresh(); });
    step();
    EXPECT_EQ(rebuilt(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(turns.empty());
}

TEST_F(PostRunListingEntriesRefreshTest, AnEditDuringARefreshIsNeverReplacedByTheRefreshsOlderCard)
{
    showRun();
    queue->schedulePostRunListingEntriesRefresh(rowB);
    step(); // B and A built from the unedited drafts
    editTitle(rowA, "Edited lamp");
    queue->refreshPostRunListingEntry(rowA);
    EXPECT_EQ(card(rowA).titleText, "Edited lamp");
    // C, not yet reached, edited too: its seed is not published over the edit either.
    editTitle(rowC, "Edited box");
    queue->refreshPostRunListingEntry(rowC);
    step();
    EXPECT_FALSE(refreshRunning());
    EXPECT_EQ(card(rowA).titleText, "Edited lamp");
    EXPECT_EQ(card(rowC).titleText, "Edited box");
    ASSERT_TRUE(card(rowA).snapshot.has_value());
    EXPECT_EQ(card(rowA).snapshot->title, "Edited lamp");
}

TEST_F(PostRunListingEntriesRefreshTest, RowsThatLeaveTheQueueOrLoseTheirResultLoseTheirCard)
{
    showRun();
    queue->schedulePostRunListingEntriesRefresh(rowB);
    // B loses its result before the refresh reaches it: skipped, not counted in the batch.
    auto results = library().rowRunResultsByRowID();
    results.erase(rowB);
    library().setRowRunResultsByRowID(results);
    step();
    EXPECT_EQ(rebuilt(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(turns.empty());

    queue->refreshPostRunListingEntry(rowB);
    EXPECT_EQ(cardIDs(), (std::vector<Uuid>{rowA, rowC}));
    library().setRows({{.id = rowA, .images = {}}});
    queue->refreshPostRunListingEntry(rowC);
    EXPECT_EQ(cardIDs(), (std::vector<Uuid>{rowA}));
}

TEST_F(PostRunListingEntriesRefreshTest, NoQueueOnScreenMeansNoCards)
{
    // An empty queue: nothing to show and no refresh.
    queue->refreshPostRunListingEntries();
    EXPECT_TRUE(cards().empty());
    EXPECT_FALSE(refreshRunning());
    EXPECT_TRUE(turns.empty());

    showRun();
    queue->refreshPostRunListingEntries();
    EXPECT_EQ(cards().size(), 3u);
    // Fast ID on screen: a single row's refresh changes nothing, a full one empties the cards.
    viewState.updateShellState([](ShellViewState& state) { state.mainScreenMode = MainScreenMode::fastID; });
    queue->refreshPostRunListingEntry(rowA);
    EXPECT_EQ(cards().size(), 3u);
    queue->refreshPostRunListingEntries();
    EXPECT_TRUE(cards().empty());
    EXPECT_FALSE(refreshRunning());
}

} // namespace
} // namespace quendral
