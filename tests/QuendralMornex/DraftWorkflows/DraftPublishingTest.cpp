// The publishing backend over the real store and the main view: what a saved
// draft or a row of the last run publishes, which drafts a bulk publish takes
// and in which order, which marks make a draft busy for which workflow, the
// one flag of every bulk publish, the row's upload log, and the draft a row is
// saved as before its publish. Bundles are built on the UI thread and called
// from a job's worker, as a publish calls them.

#include "QuendralMornex/DraftWorkflows/DraftPublishing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftEditingTestFixture.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

// Checks what the publishing backend reads and changes by driving it against a view opened on
// three saved drafts. A test puts edits, selections or marks into the view state and then calls
// the backend directly or through a bundle of functions. Bundles are made by built(), which hops
// from the worker to the UI thread, and their functions then run on the worker inside inJob(). The
// test thread processes events until the job ends, and most effects are asserted after that, on
// the operations state, the store and its operation locks.
struct DraftPublishingTest : ::testing::Test, test_support::DraftEditingTestFixture {
    SavedListingDraft lamp = makeSavedDraft("Brass desk lamp");
    SavedListingDraft radio = makeSavedDraft("Tube radio");
    SavedListingDraft clock = makeSavedDraft("Mantel clock");

    // The order given here is the saved list's order, which the bulk target test relies on: lamp,
    // radio, clock.
    DraftPublishingTest() { open({lamp, radio, clock}); }

    DraftPublishing& publishing() { return *view->draftPublishing(); }
    MainViewState& state() { return view->viewState(); }
    const DraftOperationsViewState& operations() { return state().operationsState(); }

    /// Runs `work` on a job's worker, as a publish does, and waits for it.
    void inJob(const std::function<void(const AsyncJobs::Context&)>& work)
    {
        // Both locals are written by the job's callbacks and read by this function after the wait.
        bool done = false;
        std::exception_ptr failure;
        // A throw in the work ends up in the third callback, which sets done as well, so a failing
        // job ends the wait at once instead of running into the 30 second limit.
        store().jobs().start([&](AsyncJobs::Context& job) { work(job); }, [&] { done = true; },
                             [&](std::exception_ptr error) {
                                 failure = error;
                                 done = true;
                             });
        // The wait has to keep processing events: the worker's onUiThread calls are served by this
        // same thread, so simply blocking here would leave both sides waiting for each other.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return done; }, 30s));
        // Rethrown on the test thread, so that an exception from the worker fails the test that
        // started the job.
        if (failure) std::rethrow_exception(failure);
    }
    /// A bundle built on the UI thread for `job`.
    template <class Build>
    auto built(const AsyncJobs::Context& job, Build build)
    {
        // The captures by reference are fine because the call hands back the finished bundle, so
        // the build has run before this frame is left.
        return job.onUiThread([&] { return build(publishing(), job); });
    }

    /// Run rows with one photo each on disk, their results as given.
    std::vector<Uuid> addRows(const std::vector<RowRunStatus>& statuses)
    {
        std::vector<ImageRow> rows;
        std::map<Uuid, RowRunResult> results;
        for (const RowRunStatus status : statuses) {
            ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
            // The stored name comes from the row's id, so several rows never share a file,
            // although their photos all carry the import name IMG_1.jpg.
            const std::string name = row.id.uuidString() + ".jpg";
            files::createDirectories(store().backings().imageFolder);
            // The file holds just the four letters JPEG. It exists on disk but cannot be decoded,
            // so a test that reads pixels needs another fixture.
            files::writeAtomically(store().backings().imageFolder / name, std::string("JPEG"));
            row.images.push_back(ImportedImage(Uuid::random(), "IMG_1.jpg", name, now));
            RowRunResult result;
            result.rowID = row.id;
            result.status = status;
            result.identifiedItem = "Row item";
            result.ebayTitleSuggestion = "Row item title";
            results.emplace(row.id, result);
            rows.push_back(row);
        }
        store().photoLibrary()->setRows(rows);
        store().photoLibrary()->setRowRunResultsByRowID(results);
        std::vector<Uuid> ids;
        // The ids come back in the order of the statuses: for success, failed, success, the failed
        // row is the one at index 1.
        for (const ImageRow& row : rows) ids.push_back(row.id);
        return ids;
    }
};

TEST_F(DraftPublishingTest, ASavedDraftPublishesItsUnsavedEditsAndWorkingPhotos)
{
    typeTitle(lamp.id, "Brass desk lamp, rewired");
    // A new photo is put ahead of the first stored one, so the list differs from the stored photos
    // and a match below can only come from the edit buffer.
    const std::vector<SavedDraftImage> reordered{SavedDraftImage(Uuid::random(), "side.jpg", "side.jpg"),
                                                 lamp.images.front()};
    state().updateDraftsState([&](DraftsViewState& drafts) { drafts.savedDraftImageEditsByID[lamp.id] = reordered; });

    const auto live = publishing().savedDraftLiveState(lamp.id);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->snapshot.title, "Brass desk lamp, rewired");
    EXPECT_EQ(live->images, reordered);
    EXPECT_EQ(live->displayName, "Brass desk lamp, rewired");
    EXPECT_EQ(publishing().savedDraftLiveState(radio.id)->images, radio.images) << "no edit: the stored photos";
    // An id that no saved draft has gives an empty result, not a state with blank fields.
    EXPECT_FALSE(publishing().savedDraftLiveState(Uuid::random()));
}

TEST_F(DraftPublishingTest, TheBulkCheckIgnoresLegacyShippingEditsAndWhichDraftItIs)
{
    ListingEditorSnapshot legacy = lamp.editorSnapshot;
    legacy.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    // The check is fetched once, before the shipping edit exists, and called again after it. Equal
    // answers therefore mean that the edit in the view state had no influence on it.
    const auto readiness = publishing().savedDraftPublishConfirmationDependencies().savedDraftListingReadiness;
    const SavedDraftListingReadiness before = readiness(lamp.id, legacy, lamp.images);

    TradingShippingDetailsSnapshot details;
    details.shippingType = "Flat";
    details.domesticServices = {TradingShippingServiceEntry{}};
    details.domesticServices.front().serviceCode = "USPSPriority";
    details.domesticServices.front().cost = "5.95";
    state().updateDraftsState(
        [&](DraftsViewState& drafts) { drafts.savedDraftLegacyShippingDetailsEditsByID[lamp.id] = details; });

    // The first answer has to be not ready. Had it passed already, the comparison could not show
    // that filled-in shipping details leave the reported issues as they were.
    EXPECT_FALSE(before.isReady());
    EXPECT_EQ(readiness(lamp.id, legacy, lamp.images), before);
    // Same snapshot and photos under the radio's id, which has no shipping edit: the answer
    // depends on the content passed in, not on the id.
    EXPECT_EQ(readiness(radio.id, legacy, lamp.images), before);
    // The check for run rows agrees too, even for an id that belongs to no row.
    EXPECT_EQ(publishing().postRunDraftPublishConfirmationDependencies().savedDraftListingReadiness(
                  Uuid::random(), legacy, lamp.images),
              before);
}

TEST_F(DraftPublishingTest, TheBulkPublishTakesDraftsInTheSavedListsOrderAndRowsInTheRunsOrder)
{
    const Uuid gone = Uuid::random();
    // Ticked last to first: the list's order wins; the selection is read when the entry runs.
    state().updateDraftsState([&](DraftsViewState& drafts) {
        drafts.selectedSavedDraftIDsForBulkEditing = {clock.id, gone, lamp.id};
    });
    // Without a list the current selection is used. Ticked as clock, gone, lamp, it yields lamp,
    // clock: the unknown id is dropped without an error.
    EXPECT_EQ(publishing().savedDraftPublishTargets(std::nullopt), (std::vector<Uuid>{lamp.id, clock.id}));
    // An explicit list replaces the selection, so the ticked lamp is left out. Clock, radio, clock
    // becomes radio, clock: a repeated id is published once.
    EXPECT_EQ(publishing().savedDraftPublishTargets(std::vector<Uuid>{clock.id, radio.id, clock.id}),
              (std::vector<Uuid>{radio.id, clock.id}));

    const std::vector<Uuid> rows = addRows({RowRunStatus::success, RowRunStatus::failed, RowRunStatus::success});
    state().updateDraftsState([&](DraftsViewState& drafts) {
        drafts.selectedRowIDsForDraftSaving = {rows[2], rows[1], rows[0]};
    });
    EXPECT_EQ(publishing().postRunDraftPublishTargets(std::nullopt), (std::vector<Uuid>{rows[0], rows[2]}))
        << "the failed row never takes part";
    // The explicit list wins for rows as well: rows 0 and 2 are still ticked, yet only row 2 is
    // taken, and the unknown id is dropped.
    EXPECT_EQ(publishing().postRunDraftPublishTargets(std::vector<Uuid>{rows[2], gone}), std::vector<Uuid>{rows[2]});

    // A failed row has no prepared row and no snapshot to publish.
    EXPECT_FALSE(publishing().postRunPreparedRow(rows[1]));
    EXPECT_FALSE(publishing().postRunSnapshotForPublish(rows[1]));
    const auto prepared = publishing().postRunPreparedRow(rows[0]);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->images.size(), 1U);
    // The name shown is the snapshot's title, and the item identified by the run stands in when
    // that title is empty.
    EXPECT_EQ(prepared->displayName, prepared->snapshot.title.empty() ? "Row item" : prepared->snapshot.title);
}

TEST_F(DraftPublishingTest, ARecategorisedDraftIsBusyForTheBulkLoopButNotForTheSinglePublish)
{
    state().updateOperationsState(
        [&](DraftOperationsViewState& operations) { operations.changingSavedDraftCategoryIDs = {lamp.id}; });
    EXPECT_TRUE(publishing().savedDraftPublishConfirmationDependencies().isBusy(lamp.id));
    inJob([&](const AsyncJobs::Context& job) {
        // The category mark set above makes the lamp busy for the loop, while the unmarked radio
        // stays free.
        const auto bulk = built(
            job, [](DraftPublishing& p, const auto& j) { return p.savedDraftBulkPublishDependencies(j); });
        EXPECT_TRUE(bulk.isBusy(lamp.id));
        EXPECT_FALSE(bulk.isBusy(radio.id));
        const auto single = built(
            job, [](DraftPublishing& p, const auto& j) { return p.savedDraftSinglePublishWorkflowDependencies(j); });
        // Testing and marking are one call. The first returns true in spite of the category change
        // and leaves an upload mark, and that mark is what makes the second return false.
        EXPECT_TRUE(single.markBusyIfIdle(lamp.id));
        EXPECT_FALSE(single.markBusyIfIdle(lamp.id)) << "the second start of the same upload";
    });
    // The mark outlives the job, since nothing here releases it. A caller that marked a draft has
    // to clear it itself.
    EXPECT_TRUE(operations().uploadingSavedDraftIDs.contains(lamp.id));
}

TEST_F(DraftPublishingTest, SavedAndPostRunBulkPublishesShareOneFlagAndASecondStartsNothing)
{
    inJob([&](const AsyncJobs::Context& job) {
        const auto saved = built(
            job, [](DraftPublishing& p, const auto& j) { return p.savedDraftBulkPublishWorkflowDependencies(j); });
        const auto postRun = built(
            job, [](DraftPublishing& p, const auto& j) { return p.postRunDraftBulkPublishWorkflowDependencies(j); });
        // The first caller takes the flag. After that both the other workflow and the same one are
        // refused, so taking it is not reentrant.
        EXPECT_TRUE(saved.beginPublishingIfIdle());
        EXPECT_FALSE(postRun.beginPublishingIfIdle());
        EXPECT_FALSE(saved.beginPublishingIfIdle());
        // While the flag stands, a whole bulk publish changes nothing.
        DraftPublishing::publishSelectedDrafts(job, &publishing(), std::vector<Uuid>{lamp.id});
        // An empty target list leaves no status message either, as checked after the job.
        DraftPublishing::publishSelectedPostRunDrafts(job, &publishing(), std::vector<Uuid>{});
        // The flag taken through the saved-draft bundle is released through the post-run one: it
        // does not record who took it, so only the workflow that got true should clear it.
        postRun.setIsPublishing(false);
        EXPECT_TRUE(saved.beginPublishingIfIdle());
        saved.setIsPublishing(false);
    });
    EXPECT_FALSE(operations().savedDraftBulkPublishStatusMessage);
    EXPECT_FALSE(operations().postRunDraftBulkPublishStatusMessage);
    EXPECT_FALSE(operations().isPublishingSelectedDrafts);
    EXPECT_TRUE(operations().uploadingSavedDraftIDs.empty());
    EXPECT_TRUE(store().operationLocks().empty());
}

TEST_F(DraftPublishingTest, TargetsThatAreAllGoneEndWithTheEmptySelectionMessageAndNoOverlay)
{
    // The store now holds the radio alone, so both ids passed below match nothing and the target
    // list comes out empty.
    store().drafts()->setSavedDrafts({radio});
    inJob([&](const AsyncJobs::Context& job) {
        DraftPublishing::publishSelectedDrafts(job, &publishing(), std::vector<Uuid>{lamp.id, clock.id});
    });
    EXPECT_EQ(operations().savedDraftBulkPublishStatusMessage, "Select at least one draft.");
    // The early end must also give the flag back, or each later bulk publish would be refused.
    EXPECT_FALSE(operations().isPublishingSelectedDrafts);
    EXPECT_FALSE(operations().draftPublishOverlayContext);
    EXPECT_TRUE(store().operationLocks().empty());
}

TEST_F(DraftPublishingTest, BulkOverlayUpdatesMoveOneLockOnUntilTheWorkflowEndsIt)
{
    inJob([&](const AsyncJobs::Context& job) {
        const auto loop = built(
            job, [](DraftPublishing& p, const auto& j) { return p.postRunDraftBulkPublishDependencies(j); });
        // The first update creates the operation lock and the second changes that same lock, which
        // is why one lock is counted after two updates.
        loop.updateOverlay("Checking 2 drafts for upload.", "Checking drafts...");
        loop.updateOverlay("Publishing draft 1 of 2: Lamp.", "Draft 1 of 2");
        const auto workflow = built(
            job, [](DraftPublishing& p, const auto& j) { return p.postRunDraftBulkPublishWorkflowDependencies(j); });
        EXPECT_EQ(store().operationLocks().size(), 1U);
        // The overlay is ended through a different bundle from the one that updated it. The two
        // meet in shared state, not in anything a bundle holds.
        workflow.endOverlay(AppOperationStatus::succeeded(), "Published 2 drafts");
    });
    // Ending does not remove the lock: it stays listed with its final status and text, while the
    // overlay context and the active operation id are cleared.
    ASSERT_EQ(store().operationLocks().size(), 1U);
    const AppOperationLock& lock = store().operationLocks().front();
    EXPECT_EQ(lock.kind, AppOperationKind::bulkPublishPostRunDrafts);
    EXPECT_EQ(lock.status, AppOperationStatus::succeeded());
    EXPECT_EQ(lock.detail, "Published 2 drafts");
    EXPECT_FALSE(operations().draftPublishOverlayContext);
    EXPECT_FALSE(operations().activeDraftPublishOperationID);
}

TEST_F(DraftPublishingTest, ARowsUploadLogStaysWhenAPublishBringsNoneAndPendingEditsCountByBuffer)
{
    const Uuid row = addRows({RowRunStatus::success}).front();
    inJob([&](const AsyncJobs::Context& job) {
        const auto workflow = built(
            job, [](DraftPublishing& p, const auto& j) { return p.postRunDraftSinglePublishWorkflowDependencies(j); });
        EXPECT_TRUE(workflow.isPublishable(row));
        EXPECT_FALSE(workflow.isPublishable(Uuid::random()));
        workflow.setUploadLogPath(row, std::string("/logs/first.log"));
        // Passing no path leaves the earlier one in place, so the row still points to first.log
        // afterwards.
        workflow.setUploadLogPath(row, std::nullopt);
    });
    EXPECT_EQ(operations().postRunUploadLogPathByRowID.at(row), "/logs/first.log");

    // Only a photo reorder, or only a legacy shipping edit, is an edit to save first.
    state().updateDraftsState([&](DraftsViewState& drafts) {
        // The buffer gets the very photos already stored. An entry being present counts as a
        // pending edit, and its content is not compared with the draft.
        drafts.savedDraftImageEditsByID[radio.id] = radio.images;
        drafts.savedDraftLegacyShippingDetailsEditsByID[clock.id] = TradingShippingDetailsSnapshot{};
    });
    inJob([&](const AsyncJobs::Context& job) {
        const auto step = built(
            job, [](DraftPublishing& p, const auto& j) { return p.savedDraftSinglePublishDependencies(j); });
        EXPECT_TRUE(step.hasPendingEdits(radio.id));
        EXPECT_TRUE(step.hasPendingEdits(clock.id));
        // The lamp has an entry in neither buffer, which gives the negative case.
        EXPECT_FALSE(step.hasPendingEdits(lamp.id));
    });
}

TEST_F(DraftPublishingTest, ARowIsSavedAsANewDraftWithItsLegacyEditWhichGoesWithTheRow)
{
    const Uuid row = addRows({RowRunStatus::success}).front();
    // An older draft of the same row, saved from an earlier publish attempt.
    SavedListingDraft older = makeSavedDraft("Row item, older");
    // Linking the older draft to the same row means a lookup by source row would find it. The test
    // can then tell a newly made draft from a reused one.
    older.sourceRowID = row;
    store().drafts()->setSavedDrafts({older, lamp});
    TradingShippingDetailsSnapshot details;
    details.shippingType = "Flat";
    // The buffer is keyed by the row's id here: a row that is not yet a saved draft keeps its
    // shipping edit in the same map as the drafts do.
    state().updateDraftsState(
        [&](DraftsViewState& drafts) { drafts.savedDraftLegacyShippingDetailsEditsByID[row] = details; });
    const ListingEditorSnapshot snapshot = *publishing().postRunSnapshotForPublish(row);

    // Declared outside the job because the second job needs the draft id made by the first.
    std::optional<PreparedPostRunDraftForPublish> prepared;
    inJob([&](const AsyncJobs::Context& job) {
        const auto step = built(
            job, [](DraftPublishing& p, const auto& j) { return p.postRunDraftSinglePublishDependencies(j); });
        prepared = step.prepareDraftForPublish(row, snapshot);
    });
    ASSERT_TRUE(prepared) << store().lastErrorMessage().value_or("");
    EXPECT_NE(prepared->draftID, older.id);
    const SavedListingDraft* made = store().drafts()->savedDraftWithID(prepared->draftID);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->sourceRowID, row);
    EXPECT_EQ(prepared->images, made->images);
    EXPECT_EQ(prepared->images.size(), 1U);

    inJob([&](const AsyncJobs::Context& job) {
        const auto step = built(
            job, [](DraftPublishing& p, const auto& j) { return p.postRunDraftSinglePublishDependencies(j); });
        // Removing the row also drops the shipping edit kept under its id, so no entry is left
        // behind for a row that is gone.
        step.removeRowsAfterDraftSave({row});
        step.deletePreparedDraft(prepared->draftID);
    });
    // The draft leaves the list once the disk holds its deletion.
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_FALSE(store().photoLibrary()->rowWithID(row));
    EXPECT_FALSE(state().draftsState().savedDraftLegacyShippingDetailsEditsByID.contains(row));
    EXPECT_FALSE(store().drafts()->savedDraftWithID(prepared->draftID));
    EXPECT_TRUE(store().drafts()->savedDraftWithID(older.id)) << "the older draft is not touched";
}

} // namespace
} // namespace quendral
