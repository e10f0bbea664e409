/*
 * Checks how the detail column of the draft queue reveals a draft in phases and where its
 * readiness, metadata and category action come from. A test calls open() to build the run,
 * select() to expand a row and hand it to the detail, then runTurn() to advance by hand the steps
 * the detail has scheduled. The phase reached is kept per row in the drafts view state, so it
 * outlasts a change of selection. Readiness is taken from the card cache or judged afresh, and the
 * category action is blocked by flags in the operations state.
 */
#include "QuendralMornex/DraftQueue/PostRunDraftDetail.h"

#include <gtest/gtest.h>

#include "QuendralMornex/DraftQueue/PostRunDraftDetailFixture.h"

namespace quendral {
namespace {

struct PostRunDraftDetailTest : ::testing::Test, test_support::PostRunDraftDetailFixture {};

// What phase 0 shows, in order: the two loading entries stand in for sections that arrive in
// phases 1 and 2.
const QStringList phase0Kinds = {"photos", "title", "category", "conditionAndSpecificsLoading",
                                 "editorSectionsLoading"};

// Selecting a row records phase 0 at once and queues a step; one turn brings phase 1 and the next
// brings phase 2.
TEST_F(PostRunDraftDetailTest, SelectingADraftRevealsItsSectionsOverTwoTurnsAndAPhaseReachedStays)
{
    open();
    select(rowA);
    EXPECT_EQ(phase(rowA), 0);
    QStringList shown = detail().sectionKindsText();
    // Readiness is taken out before the comparison, so the fixed list holds whether or not that
    // section is shown.
    shown.removeAll("readiness");
    EXPECT_EQ(shown, phase0Kinds);

    runTurn();
    EXPECT_EQ(phase(rowA), 1);
    EXPECT_TRUE(detail().sectionKindsText().contains("description"));
    EXPECT_TRUE(detail().sectionKindsText().contains("conditionAndSpecificsLoading"));

    // Another card before the second turn: the first draft stays half revealed.
    select(rowC);
    // A step left from rowA runs in this turn beside rowC's first. It finds another row selected
    // and changes nothing, so rowA stays at 1 while rowC goes from 0 to 1.
    runTurn();
    EXPECT_EQ(phase(rowA), 1);
    EXPECT_EQ(phase(rowC), 1);
    runTurn();
    EXPECT_EQ(phase(rowC), 2);
    EXPECT_TRUE(detail().sectionKindsText().contains("itemSpecifics"));
    EXPECT_TRUE(turns.empty());

    // Back to the first: one turn to the full column.
    select(rowA);
    // The reveal resumes from the recorded phase instead of starting again at 0.
    EXPECT_EQ(detail().detailPhase(), 1);
    runTurn();
    EXPECT_EQ(phase(rowA), 2);
    EXPECT_TRUE(turns.empty());
    // A fully revealed draft opens at once.
    select(rowC);
    EXPECT_EQ(detail().detailPhase(), 2);
    EXPECT_TRUE(turns.empty());
}

// A step already queued can't be withdrawn, so it has to check on running that its row is still
// shown. Both ways of leaving are tried: closing the queue, and clearing the detail's row id.
TEST_F(PostRunDraftDetailTest, LeavingTheQueueOrTheEditorStateStopsTheRevealWhereItIs)
{
    open();
    select(rowA);
    runTurn();
    view->viewState().updateDraftsState([](DraftsViewState& state) { state.isPostRunCollapseMode = false; });
    runTurn();
    EXPECT_EQ(phase(rowA), 1);
    // The stopped step queues no follow-up either.
    EXPECT_TRUE(turns.empty());

    view->viewState().updateDraftsState([](DraftsViewState& state) { state.isPostRunCollapseMode = true; });
    select(rowC);
    detail().setRowId({});
    runTurn();
    // The shell state still names rowC as expanded; the cleared row id alone is enough to stop the
    // reveal.
    EXPECT_EQ(phase(rowC), 0);
    EXPECT_FALSE(detail().hasDraft());
    EXPECT_TRUE(detail().sectionKindsText().isEmpty());
}

TEST_F(PostRunDraftDetailTest, AFailedRowShowsNoDraftAndItsRevealStopsAfterPhaseZero)
{
    open();
    select(rowB);
    EXPECT_FALSE(detail().hasDraft());
    EXPECT_EQ(phase(rowB), 0);
    EXPECT_TRUE(turns.empty());
    // The queue's preparation asking for it stops the same way.
    view->viewState().updateDraftsState(
        [&](DraftsViewState& state) { state.postRunDetailSectionLoadPhaseByRowID.erase(rowB); });
    // With the entry erased, phase() would give -1, so the 0 below shows that this call recorded
    // it.
    detail().hydratePostRunDetailSections(rowB);
    EXPECT_EQ(phase(rowB), 0);
    EXPECT_TRUE(turns.empty());
}

// Two reveals of one row run side by side here, one started by select() and one by the direct
// call. Together they must still take two turns to reach phase 2.
TEST_F(PostRunDraftDetailTest, TheQueuesPreparationRevealsTheSelectedRowBesideTheEditorStatesOwnReveal)
{
    open();
    select(rowA);
    detail().hydratePostRunDetailSections(rowA);
    runTurn();
    runTurn();
    EXPECT_EQ(phase(rowA), 2);
    // An extra turn clears any step left by the second reveal, which must neither move the phase
    // past 2 nor queue more.
    runTurn();
    EXPECT_TRUE(turns.empty());
    EXPECT_EQ(phase(rowA), 2);
}

TEST_F(PostRunDraftDetailTest, TheSelectedRowIsTheExpandedQueueRowElseTheQueuesFirst)
{
    open();
    EXPECT_EQ(detail().selectedPostRunRowID(), rowA);
    view->viewState().updateShellState([&](ShellViewState& state) { state.expandedRunRowID = Uuid::random(); });
    EXPECT_EQ(detail().selectedPostRunRowID(), rowA);
    view->viewState().updateShellState([&](ShellViewState& state) { state.expandedRunRowID = rowC; });
    EXPECT_EQ(detail().selectedPostRunRowID(), rowC);
    EXPECT_EQ(detail().selectedRowIdText(), qs(rowC));
    library().setRowRunResultsByRowID({});
    // The rows are still in the library and rowC is still expanded, but without results the queue
    // is empty and there is no first row to fall back to.
    EXPECT_EQ(detail().selectedPostRunRowID(), std::nullopt);
}

TEST_F(PostRunDraftDetailTest, TheCardsReadinessServesUntilTheDraftIsEditedThenItIsJudgedAfresh)
{
    open();
    // An issue text made up for this test, so the card's verdict can be told from one judged
    // afresh.
    const SavedDraftListingReadiness fromCard{.issues = {"From the card."}};
    const ListingEditorSnapshot unedited = detail().workingSnapshot(rowA);
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.postRunListingEntriesCache = SharedCache(
            std::vector<PostRunListingEntry>{{.rowID = rowA, .readiness = fromCard, .snapshot = unedited},
                                             {.rowID = rowC, .readiness = fromCard, .snapshot = std::nullopt}});
    });
    EXPECT_EQ(detail().cachedPostRunListingReadiness(rowA, unedited), fromCard);
    // The entry for rowC has a readiness but no snapshot, so there is nothing to match the draft
    // against and the verdict is not served.
    EXPECT_EQ(detail().cachedPostRunListingReadiness(rowC, detail().workingSnapshot(rowC)), std::nullopt);
    select(rowA);
    EXPECT_EQ(detail().readiness(), fromCard);
    EXPECT_TRUE(detail().sectionKindsText().startsWith("readiness"));

    typeTitle(rowA, "Brass Lamp, Edited");
    // The edit rebuilds the row's card at once: whatever the cache holds now belongs to the edited draft, never
    // the card judged before the edit.
    EXPECT_NE(detail().cachedPostRunListingReadiness(rowA, detail().workingSnapshot(rowA)),
              std::optional<SavedDraftListingReadiness>(fromCard));
    EXPECT_NE(detail().readiness(), fromCard);
    EXPECT_EQ(detail().readiness(), detail().postRunDraftReadiness(rowA));
    EXPECT_FALSE(detail().readiness().isReady()) << "a draft without a category or policies is not ready";
}

TEST_F(PostRunDraftDetailTest, TheMetadataComesFromTheRunResultWithCompsDatedByTheRunWithoutAMarketCheck)
{
    RowRunResult withComps = result(rowA);
    withComps.ebayPricingCompListings = {{.itemID = "v1|1234|0", .title = "Brass lamp", .analyzedPrice = "42.00"}};
    // Neither an identified item nor a suggested title is left, and there are no comps, so both
    // actions below must be off for this row.
    RowRunResult bare = result(rowC);
    bare.identifiedItem.clear();
    bare.ebayTitleSuggestion.clear();
    open({{rowA, withComps}, {rowB, result(rowB, RowRunStatus::failed)}, {rowC, bare}});
    select(rowA);
    // Taken once and used for both rows: the same object follows the selection.
    DraftItemSections& sections = *detail().itemSections();
    EXPECT_TRUE(sections.showsMetadata());
    EXPECT_EQ(sections.identificationConfidence(), "high");
    EXPECT_EQ(sections.conditionEvidence(), "Light patina on the base.");
    EXPECT_TRUE(sections.canViewCompsUsed());
    EXPECT_TRUE(sections.canVerifySoldListings());
    typeTitle(rowA, "Something else entirely");
    // The metadata reports what the run found, so typing a new title leaves it alone.
    EXPECT_EQ(sections.identifiedItem(), "Brass table lamp");

    sections.viewCompsUsed();
    const auto& context = view->viewState().shellState().pricingCompsUsedContext;
    ASSERT_TRUE(context.has_value());
    EXPECT_EQ(context->rowID, rowA);
    // No market check has been made, so the comps carry the time of the run itself.
    EXPECT_EQ(context->snapshotAt, withComps.runAt);
    EXPECT_EQ(context->pricingCompListings, withComps.ebayPricingCompListings);

    select(rowC);
    EXPECT_FALSE(sections.canViewCompsUsed());
    EXPECT_FALSE(sections.canVerifySoldListings());
}

TEST_F(PostRunDraftDetailTest, TheCategoryActionWaitsForTheRowsCategoryChangeItsPublishAndAnySave)
{
    open();
    select(rowA);
    DraftItemSections& sections = *detail().itemSections();
    EXPECT_FALSE(sections.isCategoryActionDisabled());
    // Each entry sets a single condition, and the state is reset after it, so every condition is
    // shown to block the action by itself.
    const std::vector<std::function<void(DraftOperationsViewState&)>> busy = {
        [&](DraftOperationsViewState& s) { s.changingPostRunDraftCategoryRowIDs = {rowA}; },
        [&](DraftOperationsViewState& s) { s.uploadingPostRunDraftRowIDs = {rowA}; },
        [&](DraftOperationsViewState& s) { s.isSavingSelectedDrafts = true; },
    };
    for (const auto& makeBusy : busy) {
        view->viewState().updateOperationsState(makeBusy);
        EXPECT_TRUE(sections.isCategoryActionDisabled());
        view->viewState().updateOperationsState([](DraftOperationsViewState& s) { s = DraftOperationsViewState{}; });
        EXPECT_FALSE(sections.isCategoryActionDisabled());
    }
    // Another row's category change leaves this one's action alone.
    view->viewState().updateOperationsState(
        [&](DraftOperationsViewState& s) { s.changingPostRunDraftCategoryRowIDs = {rowC}; });
    EXPECT_FALSE(sections.isCategoryActionDisabled());
}

} // namespace
} // namespace quendral
