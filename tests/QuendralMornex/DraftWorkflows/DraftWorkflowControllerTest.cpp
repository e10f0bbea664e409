/*
 * Runs the draft workflow controller against a real store and a plain view state, with the
 * desktop, the save and the reveal replaced by callbacks set through its wiring. Most queue tests
 * start from one finished run of three rows, then change the view state or the store and look at
 * what the controller answers or writes back. The controller keeps its results in that shared view
 * state, so a test often seeds a leftover value first to see it cleared. Preparing the queue
 * finishes through the event loop, and those tests must let events run before they check the
 * outcome.
 */
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

// Fixed ids let the expected orders and keys be written out. The dereference needs each literal to
// parse.
const Uuid queueRowA = *Uuid::parse("00000000-0000-4000-8000-00000000000A");
const Uuid queueRowB = *Uuid::parse("00000000-0000-4000-8000-00000000000B");
const Uuid queueRowC = *Uuid::parse("00000000-0000-4000-8000-00000000000C");

// Every photo gets a fresh id and the same original name, so tests tell photos apart by stored
// filename or by the id read back from the row.
ImportedImage queuePhoto(std::string storedFilename, int rotation = 0)
{
    ImportedImage image;
    image.id = Uuid::random();
    image.originalFilename = "IMG.jpg";
    image.storedFilename = std::move(storedFilename);
    image.rotationDegrees = rotation;
    return image;
}

// A failed result carries the same title and item as a successful one, so whatever leaves a failed
// row out must go by its status and not by missing text.
RowRunResult queueResult(const Uuid& rowID, RowRunStatus status = RowRunStatus::success)
{
    RowRunResult result;
    result.rowID = rowID;
    result.status = status;
    result.identifiedItem = "Brass lamp";
    result.ebayTitleSuggestion = "Brass Table Lamp";
    result.ebayCategoryRequiredFields = "Brand";
    // The time is fixed because a kept original listing answers for one run time; two results made
    // here for the same row count as the same run.
    result.runAt = *date::parseIso8601("2026-03-05T15:45:00Z");
    return result;
}

struct DraftWorkflowControllerTest : ::testing::Test, test_support::AppStoreFixture {
    DraftWorkflowController& controller()
    {
        // Built on first use, so a test can prepare the store and the view state beforehand. Later
        // calls return the same controller, which keeps the wiring a test has set.
        if (!controller_) controller_ = std::make_unique<DraftWorkflowController>(viewState, store());
        return *controller_;
    }
    PhotoLibraryStore& library() { return *store().photoLibrary(); }

    /// Rows A, B (failed) and C of a finished Draft Builder run, C already the
    /// source of a saved draft, shown collapsed to the queue.
    void showFinishedRun()
    {
        library().setRows({{.id = queueRowA, .images = {queuePhoto("a.jpg")}},
                           {.id = queueRowB, .images = {queuePhoto("b.jpg")}},
                           {.id = queueRowC, .images = {queuePhoto("c.jpg")}}});
        library().setRowRunResultsByRowID({{queueRowA, queueResult(queueRowA)},
                                           {queueRowB, queueResult(queueRowB, RowRunStatus::failed)},
                                           {queueRowC, queueResult(queueRowC)}});
        // Just the source row matters: it ties this saved draft to row C, which is what moves C to
        // the front of the queue.
        SavedListingDraft saved;
        saved.id = Uuid::random();
        saved.sourceRowID = queueRowC;
        store().drafts()->setSavedDrafts({saved});
        // The collapsed mode and the preset of the finished run are both set, since the queue
        // belongs to a run of that kind; showing another mode hides it again.
        viewState.updateDraftsState([](DraftsViewState& state) {
            state.isPostRunCollapseMode = true;
            state.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
        });
    }

    MainViewState viewState;

private:
    // Declared after `viewState`, so it is destroyed first and the view state it was given
    // outlives it.
    std::unique_ptr<DraftWorkflowController> controller_;
};

TEST_F(DraftWorkflowControllerTest, TheQueueOrdersSelectsAndTicksItsRows)
{
    showFinishedRun();
    DraftWorkflowController& queue = controller();
    EXPECT_TRUE(queue.shouldShowPostRunListingWorkspace());
    // C leads as the source of a saved draft, and A and B follow in their stored order. B is shown
    // although it failed, but the next check leaves it out of the rows that can be ticked.
    EXPECT_EQ(queue.postRunDisplayRowIDs(), (std::vector<Uuid>{queueRowC, queueRowA, queueRowB}));
    EXPECT_EQ(queue.draftPoolSelectableRowIDs(), (std::vector<Uuid>{queueRowC, queueRowA}));
    EXPECT_FALSE(queue.areAllDraftPoolRowsSelected());

    // No row was expanded before, so the first one in display order, C, is chosen.
    queue.ensurePostRunSelection();
    EXPECT_EQ(viewState.shellState().expandedRunRowID, queueRowC);

    // Leftovers of an earlier publish, put here so that the toggle has something to clear.
    viewState.updateOperationsState([](DraftOperationsViewState& state) {
        state.postRunDraftBulkPublishStatusMessage = "Published 1 of 2 drafts.";
        state.queuedPostRunDraftPublishRowIDs = {queueRowA};
    });
    queue.toggleSelectAllDraftPoolRows();
    EXPECT_EQ(viewState.draftsState().selectedRowIDsForDraftSaving, (std::set<Uuid>{queueRowA, queueRowC}));
    EXPECT_TRUE(queue.areAllDraftPoolRowsSelected());
    // A toggle clears the status lines and the publish queue.
    EXPECT_EQ(viewState.operationsState().postRunDraftBulkPublishStatusMessage, std::nullopt);
    EXPECT_TRUE(viewState.operationsState().queuedPostRunDraftPublishRowIDs.empty());
    // The selection is a set and carries no display order; this call puts the ticked rows back
    // into the queue's order, C before A.
    EXPECT_EQ(queue.orderedSelectedDraftPoolRowIDs(), (std::vector<Uuid>{queueRowC, queueRowA}));

    // With every selectable row ticked, the same button clears the selection.
    queue.toggleSelectAllDraftPoolRows();
    EXPECT_TRUE(viewState.draftsState().selectedRowIDsForDraftSaving.empty());

    // While a publish of the selection is running, ticking a row is ignored and the selection
    // stays empty.
    viewState.updateOperationsState([](DraftOperationsViewState& state) { state.isPublishingSelectedDrafts = true; });
    queue.toggleDraftSelection(queueRowA);
    EXPECT_TRUE(viewState.draftsState().selectedRowIDsForDraftSaving.empty());

    // Fast ID with a Draft Builder run's results shows no queue.
    viewState.updateShellState([](ShellViewState& state) { state.mainScreenMode = MainScreenMode::fastID; });
    EXPECT_FALSE(queue.shouldShowPostRunListingWorkspace());
}

TEST_F(DraftWorkflowControllerTest, TheUneditedListingIsKeptPerRowAndRunAndEditsAreDetected)
{
    showFinishedRun();
    DraftWorkflowController& queue = controller();
    // A copy: the later changes to its time and title never reach the library, so each answer
    // depends on the result passed in.
    RowRunResult result = library().rowRunResultsByRowID().at(queueRowA);

    const ListingEditorSnapshot built = queue.postRunFallbackSnapshot(result);
    EXPECT_EQ(built.title, "Brass Table Lamp");
    EXPECT_EQ(built.requiredFieldNames, std::vector<std::string>{"Brand"});
    // Asking for the snapshot builds it without storing it, so the cache is still empty; the cache
    // call below is the one that writes.
    EXPECT_TRUE(viewState.draftsState().postRunOriginalSnapshotCacheByRowID->empty());

    EXPECT_EQ(queue.cachePostRunFallbackSnapshot(result), built);
    ASSERT_EQ(viewState.draftsState().postRunOriginalSnapshotCacheByRowID->count(queueRowA), 1u);
    EXPECT_EQ(queue.postRunFallbackSnapshot(result), built);

    // The row run again: the old entry no longer answers.
    result.runAt = result.runAt + std::chrono::hours(1);
    result.ebayTitleSuggestion = "Brass Desk Lamp";
    // The entry kept at 15:45 does not match the new 16:45 run, so the snapshot is built afresh
    // from the changed title.
    EXPECT_EQ(queue.postRunFallbackSnapshot(result).title, "Brass Desk Lamp");
    EXPECT_EQ(queue.cachePostRunFallbackSnapshot(result).title, "Brass Desk Lamp");
    // There is one entry per row, and caching the newer run replaces the older one.
    EXPECT_EQ(viewState.draftsState().postRunOriginalSnapshotCacheByRowID->at(queueRowA).runAt, result.runAt);

    // Without an edit for the row, the draft shown is made from the unedited snapshot.
    EXPECT_EQ(queue.listingDraft(queueRowA, result), ListingEditorDraft(queue.postRunFallbackSnapshot(result)));
    EXPECT_FALSE(queue.hasPostRunDraftChanges(queueRowA, result));
    ListingEditorDraft edited(queue.postRunFallbackSnapshot(result));
    viewState.updateDraftsState([&](DraftsViewState& state) { state.listingDraftsByRowID[queueRowA] = edited; });
    // An edit entry exists now but equals the original, so it is no change: the comparison goes by
    // content and not by whether an entry is there.
    EXPECT_FALSE(queue.hasPostRunDraftChanges(queueRowA, result));
    edited.title = "Edited";
    viewState.updateDraftsState([&](DraftsViewState& state) { state.listingDraftsByRowID[queueRowA] = edited; });
    EXPECT_TRUE(queue.hasPostRunDraftChanges(queueRowA, result));
    EXPECT_EQ(queue.listingDraft(queueRowA, result).title, "Edited");

    // A failed row has no original listing to compare with or return to.
    EXPECT_EQ(queue.originalPostRunDraftSnapshot(queueRowB), std::nullopt);
}

TEST_F(DraftWorkflowControllerTest, PreparingTheQueueBuildsTheCardsThenRevealsTheSelectedRow)
{
    showFinishedRun();
    DraftWorkflowController& queue = controller();
    std::vector<Uuid> revealed;
    // Stands in for the detail view and records each row it is asked to reveal, so both the row
    // and the number of calls can be checked.
    queue.wiring().hydratePostRunDetailSections = [&](const Uuid& rowID) { revealed.push_back(rowID); };
    viewState.updateShellState([](ShellViewState& state) { state.expandedRunRowID = queueRowA; });
    // A leftover entry for row B, there to show that a new preparation starts by emptying the
    // cache.
    viewState.updateDraftsState([](DraftsViewState& state) {
        state.postRunOriginalSnapshotCacheByRowID = SharedCache(
            std::map<Uuid, PostRunOriginalSnapshotCacheEntry>{{queueRowB, {}}});
    });

    // The cache is emptied before this returns, while the cards are built later from the event
    // loop; that is why the checks after it need a wait.
    queue.beginPostRunDraftPoolHydration();
    EXPECT_TRUE(queue.isHydratingPostRunDraftPool());
    EXPECT_TRUE(viewState.draftsState().postRunOriginalSnapshotCacheByRowID->empty());

    // Waiting this way keeps events running, which the preparation needs to advance. The three
    // seconds are an upper limit, and the wait ends as soon as the preparation does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !queue.isHydratingPostRunDraftPool(); }, 3000));
    EXPECT_EQ(revealed, std::vector<Uuid>{queueRowA});
    // The failed row gets a card too, hence three cards, in the queue's order of C, A, B.
    const auto& cards = *viewState.draftsState().postRunListingEntriesCache;
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].rowID, queueRowC);
    EXPECT_EQ(cards[1].rowID, queueRowA);
    EXPECT_EQ(cards[1].titleText, "Brass Table Lamp");
    // The run's suggested list price (an amount) as currency.
    EXPECT_EQ(cards[1].priceText, "$0.00");
    // Both task marks are gone at the end, so nothing still counts as running.
    EXPECT_EQ(viewState.draftsState().postRunListingEntriesRefreshTask, std::nullopt);
    EXPECT_EQ(viewState.draftsState().postRunDraftPoolHydrationTaskID, std::nullopt);
}

TEST_F(DraftWorkflowControllerTest, AStalePreparationNeverEndsTheCurrentOne)
{
    showFinishedRun();
    DraftWorkflowController& queue = controller();
    int reveals = 0;
    queue.wiring().hydratePostRunDetailSections = [&](const Uuid&) { ++reveals; };
    viewState.updateShellState([](ShellViewState& state) { state.expandedRunRowID = queueRowA; });

    queue.beginPostRunDraftPoolHydration();
    // Copied out by value, because the next call puts another id in the same place.
    const Uuid first = *viewState.draftsState().postRunDraftPoolHydrationTaskID;
    queue.beginPostRunDraftPoolHydration();
    const Uuid second = *viewState.draftsState().postRunDraftPoolHydrationTaskID;
    ASSERT_NE(first, second);
    // Each preparation goes on for as long as its id is the current one; starting the second has
    // made the first one stale.
    EXPECT_FALSE(queue.shouldContinuePostRunDraftPoolHydration(first));
    EXPECT_TRUE(queue.shouldContinuePostRunDraftPoolHydration(second));

    // The first one's late finish changes nothing.
    queue.finishPostRunDraftPoolHydration(first);
    EXPECT_TRUE(queue.isHydratingPostRunDraftPool());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !queue.isHydratingPostRunDraftPool(); }, 3000));
    // Two preparations were started but the selected row was revealed once, by the current one.
    EXPECT_EQ(reveals, 1);

    // Leaving the workspace ends a preparation at its next check, revealing nothing.
    queue.beginPostRunDraftPoolHydration();
    // The preparation has begun but no events have run yet, so the change of screen is seen at its
    // next check. The count of reveals stays at 1.
    viewState.updateShellState([](ShellViewState& state) { state.mainScreenMode = MainScreenMode::drafts; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !queue.isHydratingPostRunDraftPool(); }, 3000));
    EXPECT_EQ(reveals, 1);

    // So does a new run.
    viewState.updateShellState([](ShellViewState& state) { state.mainScreenMode = MainScreenMode::draftBuilder; });
    queue.beginPostRunDraftPoolHydration();
    store().runs()->setIsRunningRows(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !queue.isHydratingPostRunDraftPool(); }, 3000));
    EXPECT_EQ(reveals, 1);
}

TEST_F(DraftWorkflowControllerTest, QueueButtonsOpenTheirSheetsOrSayWhyNot)
{
    showFinishedRun();
    DraftWorkflowController& queue = controller();

    // Ticked rows that no longer have a result.
    viewState.updateDraftsState([](DraftsViewState& state) { state.selectedRowIDsForDraftSaving = {Uuid::random()}; });
    viewState.updateOperationsState([](DraftOperationsViewState& state) {
        state.postRunDraftBulkPublishProgressMessage = "Publishing…";
        state.queuedPostRunDraftPublishRowIDs = {queueRowA};
    });
    // A refused confirmation still clears the old progress line and the queued rows, so nothing of
    // an earlier publish stays beside the new message.
    queue.presentPostRunDraftBulkPublishConfirmation();
    EXPECT_EQ(viewState.operationsState().postRunDraftBulkPublishStatusMessage, "Select at least one draft.");
    EXPECT_EQ(viewState.operationsState().postRunDraftBulkPublishProgressMessage, std::nullopt);
    EXPECT_TRUE(viewState.operationsState().queuedPostRunDraftPublishRowIDs.empty());

    // The mass update sheet opens only with a selection, and with a fresh form.
    viewState.updateDraftsState([](DraftsViewState& state) {
        state.selectedRowIDsForDraftSaving.clear();
        state.savedDraftMassUpdateForm.price.isEnabled = true;
    });
    // Nothing is ticked, so the sheet stays closed.
    queue.presentDraftMassUpdateSheet();
    EXPECT_FALSE(viewState.draftsState().showingSavedDraftMassUpdateSheet);
    viewState.updateDraftsState([](DraftsViewState& state) { state.selectedRowIDsForDraftSaving = {queueRowA}; });
    queue.presentDraftMassUpdateSheet();
    EXPECT_TRUE(viewState.draftsState().showingSavedDraftMassUpdateSheet);
    EXPECT_EQ(viewState.draftsState().savedDraftMassUpdateForm, SavedDraftMassUpdateForm{});

    // The save button clears the queue's status lines and hands over to the one save.
    int saves = 0;
    // Counts the hand-overs in place of a real save; the controller itself stores no draft here.
    queue.wiring().startDraftSave = [&] { ++saves; };
    viewState.updateOperationsState(
        [](DraftOperationsViewState& state) { state.postRunDraftBulkPublishStatusMessage = "Published 1 of 2."; });
    queue.saveSelectedRowsAsDrafts();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(viewState.operationsState().postRunDraftBulkPublishStatusMessage, std::nullopt);

    // Reverting a row drops its edit, its failed mark and its open dropdown.
    viewState.updateDraftsState([](DraftsViewState& state) {
        state.listingDraftsByRowID[queueRowA] = ListingEditorDraft();
        state.expandedSavedDraftDropdownFieldKey = queueRowA.uuidString() + "|brand|dropdown";
    });
    viewState.updateOperationsState([](DraftOperationsViewState& state) {
        state.failedPostRunDraftPublishRowIDs = {queueRowA, queueRowC};
    });
    // The failed mark of row C has to survive, since a revert concerns the one row.
    queue.revertPostRunDraftToOriginal(queueRowA);
    EXPECT_FALSE(viewState.draftsState().listingDraftsByRowID.contains(queueRowA));
    EXPECT_EQ(viewState.draftsState().expandedSavedDraftDropdownFieldKey, std::nullopt);
    EXPECT_EQ(viewState.operationsState().failedPostRunDraftPublishRowIDs, std::set<Uuid>{queueRowC});

    // Export without a results file.
    queue.downloadLastRunResultsFile();
    EXPECT_EQ(store().lastErrorMessage(), "No results CSV is available to export yet.");
}

TEST_F(DraftWorkflowControllerTest, PhotoChoicesReachOnlyPlainStoredFiles)
{
    DraftWorkflowController& queue = controller();
    // The first stored name climbs out of the image folder and must be dropped everywhere. The row
    // is passed in directly and never put in the library.
    const ImageRow row{
        .id = queueRowA,
        .images = {queuePhoto("../../profile.json"), queuePhoto("front.jpg", -90), queuePhoto("back.jpg")}};
    const std::filesystem::path folder = store().backings().imageFolder;

    // The photo asked for is the one that gets dropped, so the viewer starts at index 0, the first
    // photo left.
    queue.presentListingPhotoLightbox(row, row.images[0].id);
    const auto& viewer = viewState.shellState().photoViewerContext;
    ASSERT_TRUE(viewer);
    ASSERT_EQ(viewer->items.size(), 2u);
    EXPECT_EQ(viewer->initialIndex, 0);
    EXPECT_EQ(viewer->items[0].imageFilePath, folder / "front.jpg");
    // The viewer keeps the stored turn of -90 degrees, while the photo choice below holds the same
    // turn as 270, that is -90 + 360.
    EXPECT_EQ(viewer->items[0].rotationDegrees, -90.0);
    // Captions are counted after the drop: the row has three photos, and back.jpg is the second of
    // the two that remain.
    EXPECT_EQ(viewer->items[1].caption, "Photo 2 of 2");

    queue.presentFillBlankSpecificsPhotoSelectionForPostRunDraft(row);
    const auto& choice = viewState.operationsState().draftFillPhotoSelectionContext;
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->target, DraftFillPhotoSelectionTarget::postRunDraft(queueRowA));
    ASSERT_EQ(choice->photos.size(), 2u);
    EXPECT_EQ(choice->photos[0].image.rotationDegrees, 270);
    EXPECT_EQ(choice->photos[0].imageFilePath, folder / "front.jpg");
    EXPECT_EQ(choice->emptyStateDescription, "Add photos to the draft group, then try Fill Blank Specifics again.");
    // Every offered photo starts out ticked, and the dropped one is missing from the selection as
    // well as from the list.
    EXPECT_EQ(viewState.operationsState().draftFillSelectedImageIDs,
              (std::set<Uuid>{row.images[1].id, row.images[2].id}));
}

TEST_F(DraftWorkflowControllerTest, AnUploadLogFolderIsOpenedButNeverRevealed)
{
    DraftWorkflowController& queue = controller();
    std::vector<std::filesystem::path> opened;
    std::vector<std::filesystem::path> revealed;
    // Answering false plays a desktop that could not open the path. A log file is then revealed in
    // its folder instead, while a folder is not.
    queue.wiring().openPath = [&](const std::filesystem::path& path) {
        opened.push_back(path);
        return false;
    };
    queue.wiring().revealPath = [&](const std::filesystem::path& path) { revealed.push_back(path); };
    const std::filesystem::path logs = store().locations().appFolder / "logs";
    std::filesystem::create_directories(logs);
    files::writeAtomically(logs / "ebay-draft-upload-production-1.log", "log");

    // The trailing slash checks that a folder is still recognised as one when its path is written
    // that way.
    queue.openSavedDraftUploadLog(QString::fromStdString(logs.string() + "/"));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(revealed.empty());
    queue.openSavedDraftUploadLog(QString::fromStdString((logs / "ebay-draft-upload-production-1.log").string()));
    EXPECT_EQ(revealed.size(), 1u);
    queue.openSavedDraftUploadLog(QStringLiteral("  "));
    // Still two, the folder and the log file: a blank path is not handed to the desktop at all.
    EXPECT_EQ(opened.size(), 2u);
    queue.openSavedDraftUploadLog(QString::fromStdString((logs / "gone.log").string()));
    EXPECT_EQ(store().lastErrorMessage(), "Draft upload log file not found: " + (logs / "gone.log").string());
}

TEST_F(DraftWorkflowControllerTest, SharedEditorMembers)
{
    showFinishedRun();
    DraftWorkflowController& queue = controller();

    SavedListingDraft draft;
    draft.id = Uuid::random();
    // Puts the draft in the given autosave phase, or in none by erasing its entry, then reads the
    // line the editor shows. Erasing matters because the calls share one view state.
    const auto line = [&](std::optional<SavedDraftAutosavePhase> phase, bool pending) {
        viewState.updateDraftsState([&](DraftsViewState& state) {
            if (phase)
                state.savedDraftAutosavePhaseByID[draft.id] = *phase;
            else
                state.savedDraftAutosavePhaseByID.erase(draft.id);
        });
        return queue.savedDraftAutosaveDetailConfiguration(draft, pending);
    };
    EXPECT_EQ(line(std::nullopt, false).tint, AppPalette::mutedInk());
    // Without a phase, pending edits alone do not change the line.
    EXPECT_EQ(line(std::nullopt, true), line(std::nullopt, false));
    EXPECT_EQ(line(SavedDraftAutosavePhase::failed("Disk full"), false).tint, AppPalette::danger());
    EXPECT_EQ(line(SavedDraftAutosavePhase::saving(), false).tint, AppPalette::accent());

    // The row id comes in as text, and each entry comes back as a map; the last one shows the item
    // identified in the failed result.
    const QVariantList rows = queue.failedResultEditorState(QString::fromStdString(queueRowB.uuidString()));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].toMap().value("value").toString(), QStringLiteral("1"));
    EXPECT_EQ(rows[3].toMap().value("value").toString(), QStringLiteral("Brass lamp"));

    // Mass update contexts: saved drafts in the store's order; failed rows give none.
    SavedListingDraft first, second;
    first.id = Uuid::random();
    second.id = Uuid::random();
    store().drafts()->setSavedDrafts({first, second});
    viewState.updateDraftsState([&](DraftsViewState& state) {
        // The ids are named in reverse on purpose, so the result can match the expected order just
        // by following the store.
        state.selectedSavedDraftIDsForBulkEditing = {second.id, first.id};
        state.selectedRowIDsForDraftSaving = {queueRowA, queueRowB};
    });
    const auto saved = queue.selectedMassUpdateConditionContexts(false);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].draftID, first.id);
    EXPECT_EQ(saved[1].draftID, second.id);
    // Two rows are ticked, but the failed B gives no context, which leaves one. For a queue row
    // the context's draft id is the row's own id.
    const auto postRun = queue.selectedMassUpdateConditionContexts(true);
    ASSERT_EQ(postRun.size(), 1u);
    EXPECT_EQ(postRun[0].draftID, queueRowA);
    EXPECT_EQ(postRun[0].snapshot.title, "Brass Table Lamp");

    // Without a saved key the editor uses the profile's provider, whatever was stored.
    queue.setDraftEditorLLMProvider(LLMProvider::anthropic, queueRowA);
    EXPECT_EQ(queue.draftEditorLLMProvider(queueRowA), store().profile().selectedLLMProvider);

    // A run setup shipping service edit lands in the run setup's draft defaults.
    queue.updateRunSetupLegacyShippingServiceSelection(ActiveLegacyShippingServiceScope::domestic, 1, "USPSGround", {});
    const auto& details = viewState.shellState().runSetupDraftDefaultLegacyShippingDetails;
    ASSERT_TRUE(details);
    // Writing at index 1 leaves a list of two, so there is an entry at index 0 as well, and the
    // free shipping call below edits that one.
    ASSERT_EQ(details->domesticServices.size(), 2u);
    EXPECT_EQ(details->domesticServices[1].serviceCode, "USPSGround");
    queue.updateRunSetupLegacyShippingFreeShipping(ActiveLegacyShippingServiceScope::domestic, 0, true);
    // Free shipping is stored as a cost of "0". The details are read again from the view state
    // after the edit.
    EXPECT_EQ(viewState.shellState().runSetupDraftDefaultLegacyShippingDetails->domesticServices[0].cost, "0");
}

} // namespace
} // namespace quendral
