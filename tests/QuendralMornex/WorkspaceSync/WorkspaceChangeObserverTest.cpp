#include "QuendralMornex/WorkspaceSync/WorkspaceChangeObserver.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SavedDrafts/SavedDraftsWorkspace.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using Watcher = WorkspaceChangeObserver::Watcher;

const Uuid row1 = *Uuid::parse("00000000-0000-4000-8000-000000000001");
const Uuid row2 = *Uuid::parse("00000000-0000-4000-8000-000000000002");
const Uuid row3 = *Uuid::parse("00000000-0000-4000-8000-000000000003");
const Uuid draftA = *Uuid::parse("00000000-0000-4000-8000-0000000000A1");
const Uuid draftB = *Uuid::parse("00000000-0000-4000-8000-0000000000B2");
const Uuid draftC = *Uuid::parse("00000000-0000-4000-8000-0000000000C3");

ImageRow rowWithID(const Uuid& id) { return ImageRow{.id = id, .images = {}, .createdAt = {}}; }

RowRunResult runResult(const Uuid& rowID, RowRunStatus status = RowRunStatus::success)
{
    RowRunResult result;
    result.rowID = rowID;
    result.status = status;
    result.identifiedItem = "Brass lamp";
    return result;
}

SavedListingDraft savedDraft(const Uuid& id, const std::string& title)
{
    SavedListingDraft draft;
    draft.id = id;
    draft.editorSnapshot.title = title;
    draft.images = {SavedDraftImage(Uuid::random(), "front.jpg", Uuid::random().uuidString() + ".jpg")};
    return draft;
}

PublishedDraftRecord publishedRecord(const Uuid& id, const std::string& title)
{
    PublishedDraftRecord record;
    record.id = id;
    record.editorSnapshot.title = title;
    return record;
}

struct WorkspaceChangeObserverTest : ::testing::Test, test_support::AppStoreFixture {
    ContentView& view()
    {
        if (!view_) {
            view_ = std::make_unique<ContentView>(store());
            WorkspaceChangeObserver::Hooks& hooks = view_->workspaceChanges()->hooks();
            hooks.refreshPostRunListingEntries = [this] { ++listingEntryRefreshes; };
            hooks.beginPostRunDraftPoolHydration = [this] { ++draftPoolHydrations; };
            hooks.resetWorkspaceToMainScreen = [this] { ++workspaceResets; };
        }
        return *view_;
    }
    WorkspaceChangeObserver& observer() { return *view().workspaceChanges(); }
    PhotoLibraryStore& library() { return *store().photoLibrary(); }

    /// Rows 1 to 3 after a finished Draft Builder run, shown collapsed to
    /// its queue, row 1 expanded; the session has had a draft pool.
    void showFinishedRun()
    {
        library().setRows({rowWithID(row1), rowWithID(row2), rowWithID(row3)});
        library().setRowRunResultsByRowID({{row1, runResult(row1)}, {row2, runResult(row2)}, {row3, runResult(row3)}});
        view().viewState().updateDraftsState([](DraftsViewState& state) {
            state.isPostRunCollapseMode = true;
            state.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
            state.postRunSessionHadDraftPool = true;
        });
        view().viewState().updateShellState([](ShellViewState& state) { state.expandedRunRowID = row1; });
        observer().clearHandledWatchers();
    }

    /// Forty lamps in the store, and a walnut stool after them if asked, with
    /// the view up and the list's search texts made eight a turn.
    std::vector<SavedListingDraft> fortyLampsListed(bool andAStool)
    {
        std::vector<SavedListingDraft> many;
        for (int index = 0; index < 40; ++index)
            many.push_back(savedDraft(Uuid::random(), "Lamp " + std::to_string(index)));
        if (andAStool) many.push_back(savedDraft(Uuid::random(), "Walnut stool"));
        store().drafts()->setSavedDrafts(many);
        observer().viewAppeared();
        observer().setSavedDraftSearchTextsPerTurn(8);
        return many;
    }

    int listingEntryRefreshes = 0;
    int draftPoolHydrations = 0;
    int workspaceResets = 0;

private:
    std::unique_ptr<ContentView> view_;
};

TEST_F(WorkspaceChangeObserverTest, AStartedRunCancelsTheDraftPoolPreparation)
{
    CancellationToken token;
    view().viewState().updateDraftsState(
        [&](DraftsViewState& state) { state.beginPostRunDraftPoolHydration(ViewTaskHandle(token)); });
    ASSERT_TRUE(view().viewState().draftsState().isHydratingPostRunDraftPool);

    store().runs()->setIsRunningRows(true);

    EXPECT_TRUE(token.isCancelled());
    EXPECT_FALSE(view().viewState().draftsState().isHydratingPostRunDraftPool);
    EXPECT_EQ(view().viewState().draftsState().postRunDraftPoolHydrationTaskID, std::nullopt);
    EXPECT_EQ(view().viewState().draftsState().postRunDraftPoolHydrationTask, std::nullopt);
    EXPECT_EQ(draftPoolHydrations, 0);
}

TEST_F(WorkspaceChangeObserverTest, AFinishedDraftBuilderRunPreparesItsQueueAndSelectsTheFirstRow)
{
    view();
    store().runs()->setIsRunningRows(true);
    library().setRows({rowWithID(row1), rowWithID(row2)});
    library().setRowRunResultsByRowID({{row1, runResult(row1, RowRunStatus::failed)}, {row2, runResult(row2)}});
    listingEntryRefreshes = 0;

    store().runs()->setIsRunningRows(false);

    const DraftsViewState& drafts = view().viewState().draftsState();
    EXPECT_TRUE(drafts.isPostRunCollapseMode);
    EXPECT_EQ(drafts.postRunWorkflowPresetID, RunPresetID::generalItemIdentification);
    EXPECT_TRUE(drafts.postRunSessionHadDraftPool);
    EXPECT_EQ(view().viewState().shellState().expandedRunRowID, row1);
    EXPECT_EQ(draftPoolHydrations, 1);
    EXPECT_EQ(listingEntryRefreshes, 0);
}

TEST_F(WorkspaceChangeObserverTest, AFinishedRunsWorkflowComesInTheSameChangeAsItsCollapseMode)
{
    // Every view that follows the drafts state reads each change of it; the
    // turn that ends a run has enough to do without a change on its way.
    view();
    store().runs()->setIsRunningRows(true);
    library().setRows({rowWithID(row1), rowWithID(row2)});
    library().setRowRunResultsByRowID({{row1, runResult(row1)}, {row2, runResult(row2)}});
    struct Change {
        bool collapsedBefore;
        bool collapsedAfter;
    };
    std::vector<Change> workflowChanges;
    QObject::connect(&view().viewState(), &MainViewState::draftsStateChanged, [&](const DraftsViewState& previous) {
        const DraftsViewState& now = view().viewState().draftsState();
        if (previous.postRunWorkflowPresetID != now.postRunWorkflowPresetID) {
            workflowChanges.push_back({previous.isPostRunCollapseMode, now.isPostRunCollapseMode});
        }
    });

    store().runs()->setIsRunningRows(false);

    ASSERT_EQ(workflowChanges.size(), 1u);
    EXPECT_FALSE(workflowChanges[0].collapsedBefore);
    EXPECT_TRUE(workflowChanges[0].collapsedAfter);
    EXPECT_EQ(view().viewState().draftsState().postRunWorkflowPresetID, RunPresetID::generalItemIdentification);
}

TEST_F(WorkspaceChangeObserverTest, AFastIDRunOrARunWithoutResultsOnlyRefreshesTheCards)
{
    RunSessionConfiguration fastID = store().runs()->activeRunConfiguration();
    fastID.presetID = RunPresetID::fastItemIdentification;
    store().runs()->setActiveRunConfiguration(fastID);
    view().setMainScreenMode(MainScreenMode::fastID);
    library().setRows({rowWithID(row1)});
    library().setRowRunResultsByRowID({{row1, runResult(row1)}});
    CancellationToken earlier;
    view().viewState().updateDraftsState(
        [&](DraftsViewState& state) { state.beginPostRunDraftPoolHydration(ViewTaskHandle(earlier)); });

    store().runs()->setIsRunningRows(true);
    store().runs()->setIsRunningRows(false);
    EXPECT_EQ(draftPoolHydrations, 0);
    EXPECT_GE(listingEntryRefreshes, 1);
    EXPECT_TRUE(earlier.isCancelled());

    // Draft Builder, but the run left no result rows.
    fastID.presetID = RunPresetID::generalItemIdentification;
    store().runs()->setActiveRunConfiguration(fastID);
    view().setMainScreenMode(MainScreenMode::draftBuilder);
    library().setRowRunResultsByRowID({});
    listingEntryRefreshes = 0;
    store().runs()->setIsRunningRows(true);
    store().runs()->setIsRunningRows(false);
    EXPECT_EQ(draftPoolHydrations, 0);
    EXPECT_EQ(listingEntryRefreshes, 1);
}

TEST_F(WorkspaceChangeObserverTest, ARemovedRowLeavesEveryRowKeyedMapButKeepsSavedDraftEntries)
{
    showFinishedRun();
    store().drafts()->setSavedDrafts({savedDraft(draftA, "Lamp")});
    listingEntryRefreshes = 0;
    view().viewState().updateDraftsState([](DraftsViewState& state) {
        state.listingDraftsByRowID = {{row1, ListingEditorDraft{}}, {row2, ListingEditorDraft{}}};
        state.postRunOriginalSnapshotCacheByRowID = SharedCache(
            std::map<Uuid, PostRunOriginalSnapshotCacheEntry>{{row1, {}}, {row2, {}}});
        state.postRunDetailSectionLoadPhaseByRowID = {{row1, 2}, {row2, 3}};
        state.draftEditorLLMProvidersByID = {{row1, LLMProvider::anthropic}, {draftA, LLMProvider::google}};
        state.selectedPreviewImageIDByRowID = {{row1, Uuid::random()}};
        state.selectedRowIDsForDraftSaving = {row1, row2};
    });
    view().viewState().updateOperationsState([](DraftOperationsViewState& state) {
        state.postRunDraftUploadStatusByRowID = {{row1, "Published."}, {row2, "Failed."}};
        state.postRunUploadLogPathByRowID = {{row1, "/tmp/a.log"}};
        state.queuedPostRunDraftPublishRowIDs = {row1};
        state.failedPostRunDraftPublishRowIDs = {row1, row2};
        state.fillingPostRunDraftSpecificsRowIDs = {row1};
        state.draftCategoryPickerContext = DraftCategoryPickerContext{.draftID = row1};
    });

    library().setRows({rowWithID(row2), rowWithID(row3)});

    const DraftsViewState& drafts = view().viewState().draftsState();
    EXPECT_EQ(drafts.listingDraftsByRowID.size(), 1u);
    EXPECT_TRUE(drafts.listingDraftsByRowID.contains(row2));
    EXPECT_EQ(drafts.postRunOriginalSnapshotCacheByRowID->size(), 1u);
    EXPECT_EQ(drafts.postRunDetailSectionLoadPhaseByRowID, (std::map<Uuid, int>{{row2, 3}}));
    EXPECT_EQ(drafts.draftEditorLLMProvidersByID, (std::map<Uuid, LLMProvider>{{draftA, LLMProvider::google}}));
    EXPECT_TRUE(drafts.selectedPreviewImageIDByRowID.empty());
    EXPECT_EQ(drafts.selectedRowIDsForDraftSaving, (std::set<Uuid>{row2}));
    const DraftOperationsViewState& operations = view().viewState().operationsState();
    EXPECT_EQ(operations.postRunDraftUploadStatusByRowID, (std::map<Uuid, std::string>{{row2, "Failed."}}));
    EXPECT_TRUE(operations.postRunUploadLogPathByRowID.empty());
    EXPECT_TRUE(operations.queuedPostRunDraftPublishRowIDs.empty());
    EXPECT_EQ(operations.failedPostRunDraftPublishRowIDs, (std::set<Uuid>{row2}));
    EXPECT_TRUE(operations.fillingPostRunDraftSpecificsRowIDs.empty());
    EXPECT_EQ(operations.draftCategoryPickerContext, std::nullopt);
    // The expanded row was saved away: the first remaining queue row takes its place.
    EXPECT_EQ(view().viewState().shellState().expandedRunRowID, row2);
    EXPECT_EQ(listingEntryRefreshes, 1);
    EXPECT_EQ(workspaceResets, 0);
}

TEST_F(WorkspaceChangeObserverTest, ACategoryPickerForASavedDraftStaysOpenWhenRowsGo)
{
    showFinishedRun();
    store().drafts()->setSavedDrafts({savedDraft(draftA, "Lamp")});
    view().viewState().updateOperationsState([](DraftOperationsViewState& state) {
        state.draftCategoryPickerContext = DraftCategoryPickerContext{.draftID = draftA};
    });
    library().setRows({rowWithID(row2)});
    ASSERT_TRUE(view().viewState().operationsState().draftCategoryPickerContext);
    EXPECT_EQ(view().viewState().operationsState().draftCategoryPickerContext->draftID, draftA);
}

TEST_F(WorkspaceChangeObserverTest, NoRowsLeftClearsTheExpandedRowAndOutsideCollapseModeThePool)
{
    library().setRows({rowWithID(row1)});
    view().viewState().updateShellState([](ShellViewState& state) { state.expandedRunRowID = row1; });
    view().viewState().updateDraftsState([](DraftsViewState& state) { state.postRunSessionHadDraftPool = true; });

    library().setRows({});

    EXPECT_EQ(view().viewState().shellState().expandedRunRowID, std::nullopt);
    EXPECT_FALSE(view().viewState().draftsState().postRunSessionHadDraftPool);
    EXPECT_EQ(workspaceResets, 0);
}

TEST_F(WorkspaceChangeObserverTest, RunResultsRefreshTheCardsOnlyOnceTheRunHasEnded)
{
    library().setRows({rowWithID(row1)});
    view();
    store().runs()->setIsRunningRows(true);
    listingEntryRefreshes = 0;

    library().setRowRunResultsByRowID({{row1, runResult(row1)}});
    EXPECT_EQ(listingEntryRefreshes, 0);

    store().runs()->setIsRunningRows(false);
    listingEntryRefreshes = 0;
    view().viewState().updateDraftsState([](DraftsViewState& state) { state.isPostRunCollapseMode = false; });
    library().setRowRunResultsByRowID({{row1, runResult(row1, RowRunStatus::failed)}});
    EXPECT_EQ(listingEntryRefreshes, 1);

    // Set again unchanged: no watcher runs.
    observer().clearHandledWatchers();
    library().setRowRunResultsByRowID({{row1, runResult(row1, RowRunStatus::failed)}});
    library().setRows({rowWithID(row1)});
    EXPECT_TRUE(observer().handledWatchers().empty());
    EXPECT_EQ(listingEntryRefreshes, 1);
}

TEST_F(WorkspaceChangeObserverTest, TheSessionEndsWhenTheLastTickableRowIsSavedAwayAndNothingRuns)
{
    showFinishedRun();
    view().viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.isSavingSelectedDrafts = true; });

    // The save removes the saved rows while it is still running: the session stays.
    library().setRows({});
    EXPECT_EQ(workspaceResets, 0);

    // The save ends: the saving flag's watcher ends the session.
    view().viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.isSavingSelectedDrafts = false; });
    EXPECT_EQ(workspaceResets, 1);
}

// Ending the session resets the workspace, which clears only what a reset
// told: a report of the save that emptied the queue still reaches the
// seller, and a reset that fails tells its own failure beside it.
TEST_F(WorkspaceChangeObserverTest, WhatTheLastSaveReportedOutlivesTheSessionsEnd)
{
    const std::string report = "Could not read saved-drafts.json (the array of records is not closed). It was kept as "
                               "saved-drafts.json.damaged-20270115-030000.";
    for (const bool resetFails : {false, true}) {
        showFinishedRun();
        observer().hooks().resetWorkspaceToMainScreen = [this, resetFails] {
            ++workspaceResets;
            store().resetWorkspace(RunPresetID::generalItemIdentification);
            if (resetFails)
                store().setLastErrorMessage(MessageSource::workspaceReset, "Failed to reset workspace: disk full");
        };
        view().viewState().updateOperationsState(
            [](DraftOperationsViewState& state) { state.isSavingSelectedDrafts = true; });
        library().setRows({});
        store().clearLastErrorMessages();
        store().setLastErrorMessage(MessageSource::draftFiles, report);
        const int resetsBefore = workspaceResets;
        view().viewState().updateOperationsState(
            [](DraftOperationsViewState& state) { state.isSavingSelectedDrafts = false; });
        EXPECT_GT(workspaceResets, resetsBefore);
        EXPECT_EQ(store().lastErrorMessage(MessageSource::draftFiles), report);
        EXPECT_EQ(store().lastErrorMessage(MessageSource::workspaceReset),
                  resetFails ? std::optional<std::string>("Failed to reset workspace: disk full") : std::nullopt);
    }
}

TEST_F(WorkspaceChangeObserverTest, TheSessionEndsOnceThePublishOfItsLastRowHasLetGoOfItsLock)
{
    // Publishing the last queue draft takes its row away and clears its upload
    // flag while the publish's lock still runs; the session ends as the lock does.
    showFinishedRun();
    AppOperationLock publish;
    publish.id = Uuid::random();
    publish.kind = AppOperationKind::publishPostRunDraft;
    publish.status = AppOperationStatus::running();
    store().setOperationLocks({publish});
    view().viewState().updateOperationsState(
        [&](DraftOperationsViewState& state) { state.uploadingPostRunDraftRowIDs = {row1}; });
    library().setRows({});
    view().viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.uploadingPostRunDraftRowIDs.clear(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(workspaceResets, 0);

    publish.status = AppOperationStatus::succeeded();
    store().setOperationLocks({publish});
    QCoreApplication::processEvents();
    EXPECT_EQ(workspaceResets, 1);
}

TEST_F(WorkspaceChangeObserverTest, UploadingRowsWatchTheirCountNotTheirMembers)
{
    showFinishedRun();
    library().setRowRunResultsByRowID({{row1, runResult(row1, RowRunStatus::failed)}});
    view().viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.uploadingPostRunDraftRowIDs = {row1}; });
    workspaceResets = 0;
    observer().clearHandledWatchers();

    // Another row uploads in place of the first: same count, no end check.
    view().viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.uploadingPostRunDraftRowIDs = {row2}; });
    EXPECT_TRUE(observer().handledWatchers().empty());
    EXPECT_EQ(workspaceResets, 0);

    // The upload ends: the count changes, the end check runs and the session ends.
    view().viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.uploadingPostRunDraftRowIDs.clear(); });
    EXPECT_EQ(observer().handledWatchers(), (std::vector<Watcher>{Watcher::uploadingPostRunRowCount}));
    EXPECT_EQ(workspaceResets, 1);
}

TEST_F(WorkspaceChangeObserverTest, HandlersRunOneAfterAnotherInWatcherOrder)
{
    showFinishedRun();
    view().viewState().updateOperationsState([](DraftOperationsViewState& state) {
        state.uploadingPostRunDraftRowIDs = {row3};
        state.changingPostRunDraftCategoryRowIDs = {row3};
    });
    observer().clearHandledWatchers();

    // Removing row 3 prunes both sets inside the rows handler; their count
    // watchers run after it, in the order they are attached.
    library().setRows({rowWithID(row1), rowWithID(row2)});
    EXPECT_EQ(observer().handledWatchers(), (std::vector<Watcher>{Watcher::rows, Watcher::uploadingPostRunRowCount,
                                                                  Watcher::changingPostRunCategoryRowCount}));
}

TEST_F(WorkspaceChangeObserverTest, DeletedSavedDraftsLeaveTheSelectionsAndBuffers)
{
    store().drafts()->setSavedDrafts(
        {savedDraft(draftA, "Brass lamp"), savedDraft(draftB, "Oak shelf"), savedDraft(draftC, "Glass vase")});
    observer().viewAppeared();
    CancellationToken autosaveOfB;
    view().viewState().updateDraftsState([&](DraftsViewState& state) {
        state.selectedSavedDraftIDsForBulkEditing = {draftA, draftB};
        state.showingSavedDraftMassUpdateSheet = true;
        state.savedDraftMassUpdateStatusMessage = "Updated 2 drafts.";
        state.savedDraftSnapshotEditsByID = {{draftB, ListingEditorSnapshot{}}, {draftC, ListingEditorSnapshot{}}};
        state.savedDraftAutosaveTasksByID = {{draftB, ViewTaskHandle(autosaveOfB)}};
        state.savedDraftAutosavePhaseByID = {{draftB, SavedDraftAutosavePhase::pending()}};
        state.selectedPreviewImageIDByDraftID = {{draftB, Uuid::random()}};
        state.draftEditorLLMProvidersByID = {{draftB, LLMProvider::openAI}};
    });
    view().viewState().updateOperationsState([](DraftOperationsViewState& state) {
        state.uploadingSavedDraftIDs = {draftB};
        state.draftUploadStatusByDraftID = {{draftB, "Queued."}, {draftC, "Published."}};
        state.draftCategoryPickerContext = DraftCategoryPickerContext{.draftID = draftB};
    });

    // One of two selected drafts goes: the other stays selected, the sheet stays open.
    // A draft leaves the list once the disk holds its deletion.
    store().drafts()->deleteSavedDrafts({draftB});
    store().drafts()->files().flushSavedDraftWrites();
    const DraftsViewState& drafts = view().viewState().draftsState();
    EXPECT_EQ(drafts.selectedSavedDraftIDsForBulkEditing, (std::set<Uuid>{draftA}));
    EXPECT_TRUE(drafts.showingSavedDraftMassUpdateSheet);
    EXPECT_EQ(drafts.savedDraftMassUpdateStatusMessage, std::nullopt);
    EXPECT_EQ(drafts.savedDraftSnapshotEditsByID.size(), 1u);
    EXPECT_TRUE(drafts.savedDraftSnapshotEditsByID.contains(draftC));
    EXPECT_TRUE(drafts.savedDraftAutosaveTasksByID.empty());
    EXPECT_TRUE(autosaveOfB.isCancelled());
    EXPECT_TRUE(drafts.savedDraftAutosavePhaseByID.empty());
    EXPECT_TRUE(drafts.selectedPreviewImageIDByDraftID.empty());
    EXPECT_TRUE(drafts.draftEditorLLMProvidersByID.empty());
    const DraftOperationsViewState& operations = view().viewState().operationsState();
    EXPECT_TRUE(operations.uploadingSavedDraftIDs.empty());
    EXPECT_EQ(operations.draftUploadStatusByDraftID, (std::map<Uuid, std::string>{{draftC, "Published."}}));
    EXPECT_EQ(operations.draftCategoryPickerContext, std::nullopt);
    EXPECT_EQ(drafts.filteredSavedDraftsCache->size(), 2u);
    EXPECT_FALSE(drafts.savedDraftReadinessByID->contains(draftB));

    // The last selected draft goes: the sheet and its confirmation close.
    view().viewState().updateDraftsState(
        [](DraftsViewState& state) { state.showingSavedDraftMassUpdateConfirmation = true; });
    store().drafts()->deleteSavedDrafts({draftA});
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_TRUE(view().viewState().draftsState().selectedSavedDraftIDsForBulkEditing.empty());
    EXPECT_FALSE(view().viewState().draftsState().showingSavedDraftMassUpdateSheet);
    EXPECT_FALSE(view().viewState().draftsState().showingSavedDraftMassUpdateConfirmation);
}

TEST_F(WorkspaceChangeObserverTest, AKeystrokeJudgesTheEditedDraftAlone)
{
    store().drafts()->setSavedDrafts({savedDraft(draftA, "Brass lamp"), savedDraft(draftB, "Oak shelf")});
    observer().viewAppeared();
    const DraftsViewState& drafts = view().viewState().draftsState();
    ASSERT_EQ(drafts.savedDraftReadinessByID->size(), 2u);
    ASSERT_EQ(drafts.filteredSavedDraftsCache->size(), 2u);
    EXPECT_EQ(drafts.selectedSavedDraftID, draftA);
    const SavedDraftListingReadiness readinessOfA = drafts.savedDraftReadinessByID->at(draftA);
    ASSERT_FALSE(readinessOfA.isReady());

    // A stale answer for B shows whether B is judged again.
    auto seeded = *drafts.savedDraftReadinessByID;
    seeded[draftB] = SavedDraftListingReadiness{.issues = {"stale"}};
    view().viewState().updateDraftsState(
        [&](DraftsViewState& state) { state.savedDraftReadinessByID = SharedCache(seeded); });
    const auto filteredBefore = drafts.filteredSavedDraftsCache;
    observer().clearHandledWatchers();

    // The seller clears A's title.
    ListingEditorSnapshot edited = store().drafts()->savedDrafts().front().editorSnapshot;
    edited.title.clear();
    view().viewState().updateDraftsState(
        [&](DraftsViewState& state) { state.savedDraftSnapshotEditsByID[draftA] = edited; });

    EXPECT_EQ(observer().handledWatchers(), (std::vector<Watcher>{Watcher::savedDraftSnapshotEdits}));
    EXPECT_EQ(drafts.savedDraftReadinessByID->at(draftB).issues, (std::vector<std::string>{"stale"}));
    EXPECT_NE(drafts.savedDraftReadinessByID->at(draftA), readinessOfA);
    // Nothing the list shows reads readiness: it is not filtered again.
    EXPECT_TRUE(drafts.filteredSavedDraftsCache == filteredBefore);

    // Sorted "Ready First", the list is filtered again after the next change of A's readiness.
    view().viewState().updateDraftsState(
        [](DraftsViewState& state) { state.savedDraftsPaneState.sortMode = SavedDraftSortMode::readyFirst; });
    const auto filteredSorted = drafts.filteredSavedDraftsCache;
    view().viewState().updateDraftsState(
        [&](DraftsViewState& state) { state.savedDraftSnapshotEditsByID.erase(draftA); });
    EXPECT_FALSE(drafts.filteredSavedDraftsCache == filteredSorted);
    EXPECT_EQ(drafts.savedDraftReadinessByID->at(draftA), readinessOfA);
}

TEST_F(WorkspaceChangeObserverTest, ASaveOfOneDraftPlacesItWhereFilteringEveryDraftWould)
{
    // Ties of date and title, so that a draft's place also hangs on its title and its place in the store.
    const auto at = [](double day) { return date::fromUnixSeconds(1'700'000'000.0 + day * 86'400.0); };
    std::vector<SavedListingDraft> stored;
    const std::vector<std::pair<std::string, double>> titlesAndDays = {
        {"Oak shelf", 1}, {"Brass lamp", 2}, {"Brass lamp", 2}, {"Glass vase", 2}, {"Clock", 3}, {"Wool rug", 4}};
    for (std::size_t index = 0; index < titlesAndDays.size(); ++index) {
        SavedListingDraft draft = savedDraft(Uuid::random(), titlesAndDays[index].first);
        draft.createdAt = at(titlesAndDays[index].second);
        stored.push_back(draft);
    }
    const DraftsViewState& drafts = view().viewState().draftsState();
    const auto everyDraftFiltered = [&] {
        const auto& current = store().drafts()->savedDrafts();
        const auto& readiness = *drafts.savedDraftReadinessByID;
        std::vector<Uuid> shown;
        for (const std::size_t position : drafts.savedDraftsPaneState.filteredDraftPositions(
                 current, [&](const SavedListingDraft& draft) { return readiness.at(draft.id); }, store().now())) {
            shown.push_back(current[position].id);
        }
        return shown;
    };
    // Each edit is saved alone; the saved draft is judged again as it now
    // stands, so one taken for ready below turns needing attention.
    const std::vector<std::pair<std::size_t, std::function<void(SavedListingDraft&)>>> edits = {
        {2, [](SavedListingDraft& draft) { draft.editorSnapshot.sku = "LAMP-2"; }},
        {2, [](SavedListingDraft& draft) { draft.editorSnapshot.title = "Amber lamp"; }},
        {1, [](SavedListingDraft& draft) { draft.editorSnapshot.title = "Zinc lamp"; }},
        {0, [&](SavedListingDraft& draft) { draft.createdAt = at(5); }},
        {5, [&](SavedListingDraft& draft) { draft.createdAt = at(2); }},
        {3, [](SavedListingDraft& draft) { draft.editorSnapshot.title = "Glass vase, blue"; }},
        {4, [](SavedListingDraft& draft) { draft.editorSnapshot.sku = "CLOCK-1"; }},
    };
    for (const SavedDraftSortMode sortMode : {SavedDraftSortMode::newestFirst, SavedDraftSortMode::oldestFirst,
                                              SavedDraftSortMode::readyFirst, SavedDraftSortMode::titleAZ}) {
        for (const SavedDraftReadinessFilter filter : {SavedDraftReadinessFilter::all, SavedDraftReadinessFilter::ready,
                                                       SavedDraftReadinessFilter::needsAttention}) {
            SCOPED_TRACE(std::string(displayName(filter)) + ", " + std::string(displayName(sortMode)));
            store().drafts()->setSavedDrafts(stored);
            observer().viewAppeared();
            // Every other draft is taken for ready until it is saved again.
            auto readiness = *drafts.savedDraftReadinessByID;
            for (std::size_t index = 0; index < stored.size(); index += 2) readiness[stored[index].id] = {};
            view().viewState().updateDraftsState([&](DraftsViewState& state) {
                state.savedDraftReadinessByID = SharedCache(readiness);
                state.savedDraftsPaneState.sortMode = sortMode;
                state.savedDraftsPaneState.readinessFilter = filter;
                state.savedDraftsPaneState.searchText = "filtered again";
            });
            view().viewState().updateDraftsState(
                [](DraftsViewState& state) { state.savedDraftsPaneState.searchText.clear(); });
            ASSERT_EQ(*drafts.filteredSavedDraftsCache, everyDraftFiltered());

            for (const auto& [index, edit] : edits) {
                SavedListingDraft edited = store().drafts()->savedDrafts()[index];
                edit(edited);
                store().drafts()->replaceSavedDraft(index, edited);
                EXPECT_EQ(*drafts.filteredSavedDraftsCache, everyDraftFiltered()) << "after editing draft " << index;
            }
        }
    }
}

TEST_F(WorkspaceChangeObserverTest, EachDraftListWatcherJudgesWhatItsChangeTouches)
{
    store().drafts()->setSavedDrafts({savedDraft(draftA, "Brass lamp"), savedDraft(draftB, "Oak shelf")});
    view().viewState().updateDraftsState([](DraftsViewState& state) { state.isPostRunCollapseMode = true; });
    listingEntryRefreshes = 0;
    observer().viewAppeared();
    EXPECT_EQ(listingEntryRefreshes, 1);
    const DraftsViewState& drafts = view().viewState().draftsState();
    const auto staleAll = [&] {
        std::map<Uuid, SavedDraftListingReadiness> stale;
        for (const auto& entry : *drafts.savedDraftReadinessByID) stale[entry.first] = {.issues = {"stale"}};
        view().viewState().updateDraftsState(
            [&](DraftsViewState& state) { state.savedDraftReadinessByID = SharedCache(stale); });
    };
    const auto isStale = [&](const Uuid& id) {
        return drafts.savedDraftReadinessByID->at(id).issues == std::vector<std::string>{"stale"};
    };

    staleAll();
    view().viewState().updateDraftsState([](DraftsViewState& state) {
        state.savedDraftImageEditsByID[draftA] = {SavedDraftImage(Uuid::random(), "side.jpg", "side.jpg")};
    });
    EXPECT_FALSE(isStale(draftA));
    EXPECT_TRUE(isStale(draftB));

    staleAll();
    view().viewState().updateDraftsState([](DraftsViewState& state) {
        state.savedDraftLegacyShippingDetailsEditsByID[draftB] = TradingShippingDetailsSnapshot{};
    });
    EXPECT_TRUE(isStale(draftA));
    EXPECT_FALSE(isStale(draftB));

    // The profile and the account data judge every draft again.
    staleAll();
    UserProfile profile = store().profile();
    profile.name = "Vintage Finds";
    store().setProfile(profile);
    EXPECT_FALSE(isStale(draftA));
    EXPECT_FALSE(isStale(draftB));
    staleAll();
    store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, EbayAccountDataSnapshot{}}});
    EXPECT_FALSE(isStale(draftA));
    EXPECT_FALSE(isStale(draftB));
}

TEST_F(WorkspaceChangeObserverTest, DraftsChangedInBulkAreJudgedOverTurnsAndTheNewestChangeWins)
{
    std::vector<SavedListingDraft> titled;
    for (int index = 1; index <= 5; ++index) {
        titled.push_back(savedDraft(*Uuid::parse("00000000-0000-4000-8000-00000000000" + std::to_string(index)),
                                    "Lamp " + std::to_string(index)));
    }
    store().drafts()->setSavedDrafts(titled);
    observer().viewAppeared();
    observer().setSavedDraftJudgingPace(2, std::chrono::microseconds(0));
    const DraftsViewState& drafts = view().viewState().draftsState();
    const auto isJudged = [&](const SavedListingDraft& draft) {
        return drafts.savedDraftReadinessByID->at(draft.id) == observer().liveSavedDraftReadiness(draft);
    };
    const auto judgedCount = [&] {
        const auto& current = store().drafts()->savedDrafts();
        return std::count_if(current.begin(), current.end(), isJudged);
    };

    // Every title cleared at once: two drafts are judged in the change's own turn.
    std::vector<SavedListingDraft> untitled = titled;
    for (auto& draft : untitled) draft.editorSnapshot.title.clear();
    store().drafts()->setSavedDrafts(untitled);
    EXPECT_EQ(judgedCount(), 2);
    EXPECT_TRUE(observer().hasUnjudgedSavedDrafts());
    EXPECT_EQ(drafts.filteredSavedDraftsCache->size(), 5u);

    // Newer changes meanwhile, of a judged draft and of one still waiting.
    untitled[0].editorSnapshot.title = "Back again";
    untitled[4].editorSnapshot.title = "Newest";
    store().drafts()->setSavedDrafts(untitled);

    int turns = 0;
    while (observer().hasUnjudgedSavedDrafts() && turns < 20) {
        QCoreApplication::processEvents();
        ++turns;
    }
    EXPECT_GE(turns, 1);
    EXPECT_FALSE(observer().hasUnjudgedSavedDrafts());
    EXPECT_EQ(judgedCount(), 5);
    // The waiting draft was judged as it now stands, not as the bulk change left it.
    SavedListingDraft clearedFifth = untitled[4];
    clearedFifth.editorSnapshot.title.clear();
    EXPECT_NE(drafts.savedDraftReadinessByID->at(untitled[4].id), observer().liveSavedDraftReadiness(clearedFifth));
}

// The search texts of every draft are made once the list appears, a share a
// turn, so that no turn grows with the drafts; a key typed meanwhile finds
// every text made.
TEST_F(WorkspaceChangeObserverTest, TheListsSearchTextsAreMadeAShareATurnOnceItAppears)
{
    std::vector<SavedListingDraft> many = fortyLampsListed(true);
    const auto turnsUntilMade = [&] {
        int turns = 0;
        while (observer().hasSavedDraftSearchTextsToMake() && turns < 50) {
            QCoreApplication::processEvents();
            ++turns;
        }
        return turns;
    };

    observer().savedDraftsListAppeared();
    QCoreApplication::processEvents();
    EXPECT_TRUE(observer().hasSavedDraftSearchTextsToMake()) << "the first turn makes only its share";
    EXPECT_GE(turnsUntilMade(), 4);
    EXPECT_FALSE(observer().hasSavedDraftSearchTextsToMake());
    view().savedDrafts()->setSearchText(QStringLiteral("walnut"));
    EXPECT_EQ(view().savedDrafts()->filteredSavedDraftIDs(), std::vector<Uuid>{many.back().id});

    // Drafts changed while the shares are made: a key typed then finds them as they stand.
    view().savedDrafts()->setSearchText(QString());
    many.back().editorSnapshot.title = "Oak stool";
    many.front().editorSnapshot.title = "Walnut box";
    store().drafts()->setSavedDrafts(many);
    observer().savedDraftsListAppeared();
    QCoreApplication::processEvents();
    view().savedDrafts()->setSearchText(QStringLiteral("walnut"));
    EXPECT_EQ(view().savedDrafts()->filteredSavedDraftIDs(), std::vector<Uuid>{many.front().id});
    EXPECT_FALSE(observer().hasSavedDraftSearchTextsToMake()) << "the key made every text left";
    EXPECT_EQ(turnsUntilMade(), 0);
}

// A turn makes a few hundred texts whatever the drafts: a share of thousands,
// on a busy machine made mostly on this thread, fell beside the first show's
// work and made its longest stretch grow with the drafts.
TEST_F(WorkspaceChangeObserverTest, ATurnOfTheListsSearchTextsMakesNoMoreThanASmallListsWhole)
{
    std::vector<SavedListingDraft> many;
    for (int index = 0; index < 1'200; ++index)
        many.push_back(savedDraft(Uuid::random(), "Lamp " + std::to_string(index)));
    store().drafts()->setSavedDrafts(many);
    observer().viewAppeared();

    observer().savedDraftsListAppeared();
    QCoreApplication::processEvents();
    // Nor does the first turn pass over every draft to give each its place.
    EXPECT_LE(observer().savedDraftSearchTextPlaces(), 500u);
    int turns = 1;
    while (observer().hasSavedDraftSearchTextsToMake()) {
        QCoreApplication::processEvents();
        ASSERT_LT(++turns, 50);
    }
    // No turn made more than the 500 texts of the small list a first show is held to.
    EXPECT_GE(turns, (1'200 + 499) / 500);
    EXPECT_EQ(observer().savedDraftSearchTextPlaces(), many.size());
}

// Drafts that change, come or go while the first texts are still being made
// are found by a key as they then stand; a key typed before the turns end
// finds every draft.
TEST_F(WorkspaceChangeObserverTest, DraftsChangedWhileTheFirstSearchTextsAreMadeAreFoundAsTheyStand)
{
    std::vector<SavedListingDraft> many = fortyLampsListed(false);
    const auto found = [&](const QString& search) {
        view().savedDrafts()->setSearchText(search);
        std::vector<Uuid> ids = view().savedDrafts()->filteredSavedDraftIDs();
        std::ranges::sort(ids);
        return ids;
    };
    const auto sorted = [](std::vector<Uuid> ids) {
        std::ranges::sort(ids);
        return ids;
    };

    observer().savedDraftsListAppeared();
    QCoreApplication::processEvents();
    ASSERT_TRUE(observer().hasSavedDraftSearchTextsToMake());
    // One made before the change, one not yet, one gone, one come.
    many[2].editorSnapshot.title = "Walnut box";
    many[30].editorSnapshot.title = "Walnut chair";
    many.erase(many.begin() + 5);
    many.push_back(savedDraft(Uuid::random(), "Walnut stool"));
    store().drafts()->setSavedDrafts(many);
    for (int turns = 0; observer().hasSavedDraftSearchTextsToMake(); ++turns) {
        ASSERT_LT(turns, 50);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(found(QStringLiteral("walnut")), sorted({many[2].id, many[29].id, many.back().id}));
    EXPECT_EQ(found(QStringLiteral("lamp")).size(), 37u) << "forty, less two retitled and one gone";
}

TEST_F(WorkspaceChangeObserverTest, AKeyTypedWhileTheFirstSearchTextsAreMadeFindsEveryDraft)
{
    std::vector<SavedListingDraft> many = fortyLampsListed(true);

    observer().savedDraftsListAppeared();
    QCoreApplication::processEvents();
    ASSERT_TRUE(observer().hasSavedDraftSearchTextsToMake());
    view().savedDrafts()->setSearchText(QStringLiteral("walnut"));
    EXPECT_EQ(view().savedDrafts()->filteredSavedDraftIDs(), std::vector<Uuid>{many.back().id});
    EXPECT_FALSE(observer().hasSavedDraftSearchTextsToMake()) << "the key made every text left";
    view().savedDrafts()->setSearchText(QStringLiteral("lamp"));
    EXPECT_EQ(view().savedDrafts()->filteredSavedDraftIDs().size(), 40u);
}

/// Twelve drafts, every third without a title.
std::vector<SavedListingDraft> twelveSavedDrafts()
{
    std::vector<SavedListingDraft> drafts;
    for (int index = 0; index < 12; ++index)
        drafts.push_back(savedDraft(Uuid::random(), index % 3 == 0 ? "" : "Lamp " + std::to_string(index)));
    return drafts;
}

TEST_F(WorkspaceChangeObserverTest, APassOverManyDraftsIsJudgedOffThisThreadAndListedWithItsAnswersInOneChange)
{
    store().drafts()->setSavedDrafts(twelveSavedDrafts());
    observer().setSavedDraftsJudgedOnWorkersFrom(4);
    const DraftsViewState& state = view().viewState().draftsState();
    int announcements = 0;
    QObject::connect(&view().viewState(), &MainViewState::draftsStateChanged, [&announcements] { ++announcements; });
    const auto everyAnswerIsLive = [&] {
        for (const SavedListingDraft& draft : store().drafts()->savedDrafts()) {
            const auto listed = state.savedDraftReadinessByID->find(draft.id);
            if (listed == state.savedDraftReadinessByID->end()) return false;
            if (!(listed->second == observer().liveSavedDraftReadiness(draft))) return false;
        }
        return true;
    };

    observer().viewAppeared();
    EXPECT_TRUE(state.savedDraftListAwaitsReadiness) << "nothing judged here: the list waits for the answers";
    EXPECT_TRUE(state.filteredSavedDraftsCache->empty());
    EXPECT_TRUE(state.savedDraftReadinessByID->empty());
    EXPECT_TRUE(observer().hasUnjudgedSavedDrafts());

    announcements = 0;
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !observer().hasUnjudgedSavedDrafts(); }));
    EXPECT_EQ(announcements, 1) << "the answers, the list they make and its selection, in one change";
    EXPECT_FALSE(state.savedDraftListAwaitsReadiness);
    EXPECT_EQ(state.filteredSavedDraftsCache->size(), 12u);
    EXPECT_TRUE(everyAnswerIsLive());
    EXPECT_EQ(state.selectedSavedDraftID, state.filteredSavedDraftsCache->front());

    // An answer holds while its draft's revision does: the next pass over
    // every draft judges only the one that changed, at once, here.
    SavedListingDraft cleared = store().drafts()->savedDrafts()[1];
    cleared.editorSnapshot.title.clear();
    store().drafts()->replaceSavedDraft(1, cleared);
    observer().viewAppeared();
    EXPECT_FALSE(observer().hasUnjudgedSavedDrafts());
    EXPECT_TRUE(everyAnswerIsLive());

    // What readiness reads beside the drafts changed: every draft is judged again, on workers,
    // and the list stays as it was until their answers are in.
    const std::vector<Uuid> listedBefore = *state.filteredSavedDraftsCache;
    UserProfile profile = store().profile();
    profile.name = "Vintage Finds";
    store().setProfile(profile);
    EXPECT_TRUE(observer().hasUnjudgedSavedDrafts());
    EXPECT_EQ(*state.filteredSavedDraftsCache, listedBefore);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !observer().hasUnjudgedSavedDrafts(); }));
    EXPECT_TRUE(everyAnswerIsLive());
}

TEST_F(WorkspaceChangeObserverTest, DraftsChangedWhileAPassRunsAreListedAsTheyStandWhenItEnds)
{
    const std::vector<SavedListingDraft> drafts = twelveSavedDrafts();
    store().drafts()->setSavedDrafts(drafts);
    observer().setSavedDraftsJudgedOnWorkersFrom(4);
    const DraftsViewState& state = view().viewState().draftsState();

    observer().viewAppeared();
    // The workers copy the drafts in hops to this thread: some may be copied by now.
    QCoreApplication::processEvents();
    // A stored draft loses its title, another gains one in its working copy, a third goes.
    SavedListingDraft cleared = store().drafts()->savedDrafts()[4];
    cleared.editorSnapshot.title.clear();
    store().drafts()->replaceSavedDraft(4, cleared);
    view().viewState().updateDraftsState([&](DraftsViewState& next) {
        ListingEditorSnapshot titled = drafts[3].editorSnapshot;
        titled.title = "Lamp, titled";
        next.savedDraftSnapshotEditsByID[drafts[3].id] = titled;
    });
    store().drafts()->removeSavedDrafts({drafts[7].id});
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !observer().hasUnjudgedSavedDrafts(); }));

    EXPECT_EQ(state.filteredSavedDraftsCache->size(), 11u);
    EXPECT_FALSE(state.savedDraftReadinessByID->contains(drafts[7].id));
    for (const SavedListingDraft& draft : store().drafts()->savedDrafts()) {
        EXPECT_EQ(state.savedDraftReadinessByID->at(draft.id), observer().liveSavedDraftReadiness(draft))
            << draft.editorSnapshot.title;
    }
    const auto asksForTitle = [&](const Uuid& id) {
        return std::ranges::count(state.savedDraftReadinessByID->at(id).issues, "Title is required.") == 1;
    };
    EXPECT_FALSE(asksForTitle(drafts[3].id)) << "judged as edited";
    EXPECT_TRUE(asksForTitle(drafts[4].id)) << "judged as it now stands";
}

// No stored draft changes while the pass runs, so its answers are taken
// whole; but the seller begins to edit two drafts after the pass copied them.
TEST_F(WorkspaceChangeObserverTest, DraftsEditedAfterAPassCopiedThemAreListedAsEditedWhenItEnds)
{
    const std::vector<SavedListingDraft> drafts = twelveSavedDrafts();
    store().drafts()->setSavedDrafts(drafts);
    observer().setSavedDraftsJudgedOnWorkersFrom(4);
    const DraftsViewState& state = view().viewState().draftsState();
    const SavedDraftListingReadiness withItsPhotos = observer().liveSavedDraftReadiness(drafts[2]);
    bool copiedAll = false;
    observer().setSavedDraftPassCopiedHook([&] {
        copiedAll = true;
        view().viewState().updateDraftsState([&](DraftsViewState& next) {
            ListingEditorSnapshot untitled = drafts[1].editorSnapshot;
            untitled.title.clear();
            next.savedDraftSnapshotEditsByID[drafts[1].id] = untitled;
            next.savedDraftImageEditsByID[drafts[2].id] = {};
        });
    });

    observer().viewAppeared();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !observer().hasUnjudgedSavedDrafts(); }));
    ASSERT_TRUE(copiedAll) << "the edits began once every draft was copied";

    EXPECT_EQ(state.filteredSavedDraftsCache->size(), 12u);
    for (const SavedListingDraft& draft : store().drafts()->savedDrafts()) {
        EXPECT_EQ(state.savedDraftReadinessByID->at(draft.id), observer().liveSavedDraftReadiness(draft))
            << draft.editorSnapshot.title;
    }
    EXPECT_EQ(std::ranges::count(state.savedDraftReadinessByID->at(drafts[1].id).issues, "Title is required."), 1)
        << "judged as edited";
    EXPECT_NE(state.savedDraftReadinessByID->at(drafts[2].id), withItsPhotos)
        << "its photos taken away in its working copy";
}

TEST_F(WorkspaceChangeObserverTest, TheEndCheckFollowsPublishingAndCategoryChanges)
{
    showFinishedRun();
    library().setRowRunResultsByRowID({{row1, runResult(row1, RowRunStatus::failed)}});
    view().viewState().updateOperationsState([](DraftOperationsViewState& state) {
        state.isPublishingSelectedDrafts = true;
        state.changingPostRunDraftCategoryRowIDs = {row1};
    });
    workspaceResets = 0;

    view().viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.isPublishingSelectedDrafts = false; });
    EXPECT_EQ(workspaceResets, 0); // a category change still runs
    view().viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.changingPostRunDraftCategoryRowIDs.clear(); });
    EXPECT_EQ(workspaceResets, 1);
}

TEST_F(WorkspaceChangeObserverTest, PublishedHistoryKeepsItsSelectionsToListedRecords)
{
    const Uuid lamp = Uuid::random();
    const Uuid shelf = Uuid::random();
    const Uuid vase = Uuid::random();
    view();
    store().drafts()->setPublishedDrafts(
        {publishedRecord(lamp, "Brass lamp"), publishedRecord(shelf, "Oak shelf"), publishedRecord(vase, "Vase")});
    EXPECT_EQ(view().viewState().draftsState().selectedPublishedDraftID, lamp);

    view().viewState().updateDraftsState([&](DraftsViewState& state) {
        state.pendingPublishedDraftDuplicateIDs = {shelf, vase};
        state.selectedPublishedDraftIDsForBulkEditing = {shelf, vase};
        state.publishedDraftHistoryStatusMessage = "Duplicated 2 published listings to Saved Drafts.";
        state.selectedPreviewImageIDByPublishedDraftID = {{shelf, Uuid::random()}};
    });
    view().viewState().updateShellState([](ShellViewState& state) {
        state.showingPublishedDraftDuplicateConfirmation = true;
        state.showingPublishedDraftDeleteConfirmation = true;
    });

    // The shelf's record goes: it leaves the pending list and the selections.
    store().drafts()->setPublishedDrafts({publishedRecord(lamp, "Brass lamp"), publishedRecord(vase, "Vase")});
    EXPECT_EQ(view().viewState().draftsState().pendingPublishedDraftDuplicateIDs, (std::vector<Uuid>{vase}));
    EXPECT_TRUE(view().viewState().draftsState().selectedPreviewImageIDByPublishedDraftID.empty());
    EXPECT_TRUE(view().viewState().shellState().showingPublishedDraftDuplicateConfirmation);

    // A search hides the vase: its tick goes, the status text and the delete confirmation with it.
    view().viewState().updateDraftsState(
        [](DraftsViewState& state) { state.publishedDraftsPaneState.searchText = "lamp"; });
    EXPECT_TRUE(view().viewState().draftsState().selectedPublishedDraftIDsForBulkEditing.empty());
    EXPECT_EQ(view().viewState().draftsState().publishedDraftHistoryStatusMessage, std::nullopt);
    EXPECT_FALSE(view().viewState().shellState().showingPublishedDraftDeleteConfirmation);

    // The selected record filtered out: the first listed one is selected; none listed, none selected.
    view().viewState().updateDraftsState([&](DraftsViewState& state) { state.selectedPublishedDraftID = vase; });
    view().viewState().updateDraftsState(
        [](DraftsViewState& state) { state.publishedDraftsPaneState.searchText = "lamp "; });
    EXPECT_EQ(view().viewState().draftsState().selectedPublishedDraftID, lamp);
    view().viewState().updateDraftsState(
        [](DraftsViewState& state) { state.publishedDraftsPaneState.searchText = "piano"; });
    EXPECT_EQ(view().viewState().draftsState().selectedPublishedDraftID, std::nullopt);

    // The last pending record goes: the duplicate confirmation closes.
    store().drafts()->setPublishedDrafts({publishedRecord(lamp, "Brass lamp")});
    EXPECT_TRUE(view().viewState().draftsState().pendingPublishedDraftDuplicateIDs.empty());
    EXPECT_FALSE(view().viewState().shellState().showingPublishedDraftDuplicateConfirmation);

    // The same list again is no change.
    observer().clearHandledWatchers();
    store().drafts()->setPublishedDrafts({publishedRecord(lamp, "Brass lamp")});
    EXPECT_TRUE(observer().handledWatchers().empty());
}

TEST_F(WorkspaceChangeObserverTest, AnEnvironmentFilterThisBuildDoesNotOfferFallsBackToAll)
{
    view();
    store().drafts()->setPublishedDrafts({publishedRecord(Uuid::random(), "Brass lamp")});
    observer().clearHandledWatchers();
    view().viewState().updateDraftsState([](DraftsViewState& state) {
        state.publishedDraftsPaneState.environmentFilter = PublishedDraftEnvironmentFilter::sandbox;
    });
    EXPECT_EQ(view().viewState().draftsState().publishedDraftsPaneState.environmentFilter,
              PublishedDraftEnvironmentFilter::all);
    // The fallback changes the controls again, so the list is brought in line once more.
    EXPECT_EQ(observer().handledWatchers(),
              (std::vector<Watcher>{Watcher::publishedDraftsControls, Watcher::publishedDraftsControls}));
}

} // namespace
} // namespace quendral
