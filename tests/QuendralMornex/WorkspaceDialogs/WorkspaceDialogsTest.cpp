// The main window's confirmations and alerts over the real store: what each
// confirming button does to the store and the view, that Cancel and Escape
// change nothing but the flag, and which dialogs the state presents.

#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralMornex/DraftStore/DraftFilesTestFixture.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using Dialog = WorkspaceDialogs::Dialog;
using testing_support::processEventsUntil;

constexpr const char* keepOnePhoto =
    "A draft must keep at least one photo. Add another photo before removing this one.";

struct WorkspaceDialogsTest : test_support::DraftFilesTestFixture {
    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        dialogs = std::make_unique<WorkspaceDialogs>(view->viewState(), store(), *view->draftPublishing(),
                                                     view->mainViewActions());
    }
    void TearDown() override
    {
        dialogs.reset();
        view.reset();
    }

    PhotoLibraryStore& library() { return *store().photoLibrary(); }
    const ShellViewState& shell() { return view->viewState().shellState(); }
    const DraftsViewState& drafts() { return view->viewState().draftsState(); }
    const DraftOperationsViewState& operations() { return view->viewState().operationsState(); }

    bool shown(Dialog dialog) { return dialogs->presented(dialog).has_value(); }
    /// Presses the button of that title in the shown dialog.
    void press(Dialog dialog, const std::string& title)
    {
        const auto content = dialogs->presented(dialog);
        ASSERT_TRUE(content) << WorkspaceDialogs::key(dialog).toStdString() << " is not shown";
        for (std::size_t index = 0; index < content->buttons.size(); ++index)
            if (content->buttons[index].title == title) {
                dialogs->press(WorkspaceDialogs::key(dialog), static_cast<int>(index));
                return;
            }
        FAIL() << "no button " << title;
    }
    void escape(Dialog dialog) { dialogs->dismiss(WorkspaceDialogs::key(dialog)); }

    /// A library photo with a real file in the photo library folder.
    ImportedImage libraryPhoto(const std::string& name)
    {
        const Uuid id = Uuid::random();
        const std::string stored = id.uuidString() + ".jpg";
        fs::create_directories(store().backings().imageFolder);
        std::ofstream(store().backings().imageFolder / stored) << name;
        return ImportedImage(id, name, stored, now);
    }
    Uuid addRow(const std::vector<std::string>& names)
    {
        ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
        for (const auto& name : names) row.images.push_back(libraryPhoto(name));
        auto rows = library().rows();
        rows.push_back(row);
        library().setRows(rows);
        auto results = library().rowRunResultsByRowID();
        results[row.id].rowID = row.id;
        library().setRowRunResultsByRowID(results);
        return row.id;
    }
    void holdOperationLock(const std::string& title)
    {
        store().setOperationLocks({AppOperationLock{.id = Uuid::random(),
                                                    .kind = AppOperationKind::publishSavedDraft,
                                                    .scope = AppOperationScope::savedDraft(Uuid::random()),
                                                    .title = title,
                                                    .status = AppOperationStatus::running()}});
    }

    std::unique_ptr<ContentView> view;
    std::unique_ptr<WorkspaceDialogs> dialogs;
};

TEST_F(WorkspaceDialogsTest, OnlyWhatTheStateSetsIsShownAndTheEntriesFollowIt)
{
    for (int index = 0; index < WorkspaceDialogs::dialogCount; ++index)
        EXPECT_FALSE(shown(static_cast<Dialog>(index))) << index;
    ASSERT_EQ(dialogs->entries().size(), WorkspaceDialogs::dialogCount);

    view->viewState().updateShellState([](ShellViewState& state) { state.showingDraftDeleteConfirmation = true; });
    const QVariantMap entry = dialogs->entries().at(static_cast<int>(Dialog::draftDelete)).toMap();
    EXPECT_EQ(entry.value("key").toString(), "draftDeleteConfirmation");
    EXPECT_TRUE(entry.value("shown").toBool());
    EXPECT_EQ(entry.value("title").toString(), "Delete selected drafts?");
    const QVariantList buttons = entry.value("buttons").toList();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons.at(0).toMap().value("role").toString(), "destructive");
    EXPECT_EQ(buttons.at(1).toMap().value("title").toString(), "Cancel");
    EXPECT_EQ(buttons.at(1).toMap().value("role").toString(), "cancel");

    store().runs()->setPreRunWarningMessage("Two rows have no photos.");
    EXPECT_EQ(dialogs->presented(Dialog::errorAlert)->title, "Notice");
    store().setLastErrorMessage(MessageSource::draftDeletion, "Failed to delete draft: disk full");
    EXPECT_EQ(dialogs->presented(Dialog::errorAlert)->title, "Something Went Wrong");
    EXPECT_EQ(dialogs->presented(Dialog::errorAlert)->message, "Failed to delete draft: disk full");

    // "OK" clears the error; the warning it stood in front of shows next, and its "OK" clears it.
    press(Dialog::errorAlert, "OK");
    EXPECT_FALSE(store().lastErrorMessage());
    ASSERT_TRUE(shown(Dialog::errorAlert));
    EXPECT_EQ(dialogs->presented(Dialog::errorAlert)->title, "Notice");
    EXPECT_EQ(dialogs->presented(Dialog::errorAlert)->message, "Two rows have no photos.");
    press(Dialog::errorAlert, "OK");
    EXPECT_FALSE(store().runs()->preRunWarningMessage());
    EXPECT_FALSE(shown(Dialog::errorAlert));
}

// What a sign-in told of the drafts it moved shows as a notice beside the
// run's, and "OK" takes it away with them.
TEST_F(WorkspaceDialogsTest, TheSignInsNoticeShowsWithTheRunsAndOKClearsBoth)
{
    store().setSellerWorkspaceNotice("1 copy of a draft went back to seller-s.");
    EXPECT_EQ(dialogs->presented(Dialog::errorAlert)->title, "About Your Seller Workspace")
        << "alone, the notice says what it is about";
    EXPECT_EQ(dialogs->presented(Dialog::errorAlert)->message, "1 copy of a draft went back to seller-s.");
    store().runs()->setPreRunWarningMessage("Two rows have no photos.");
    EXPECT_EQ(dialogs->presented(Dialog::errorAlert)->title, "Notice");
    EXPECT_EQ(dialogs->presented(Dialog::errorAlert)->message,
              "Two rows have no photos.\n1 copy of a draft went back to seller-s.");

    press(Dialog::errorAlert, "OK");
    EXPECT_FALSE(store().sellerWorkspaceNotice());
    EXPECT_FALSE(store().runs()->preRunWarningMessage());
    EXPECT_FALSE(shown(Dialog::errorAlert));
}

TEST_F(WorkspaceDialogsTest, CancelAndEscapeOnlyCloseTheConfirmation)
{
    struct Case {
        Dialog dialog;
        bool ShellViewState::*flag;
    };
    const Case cases[] = {
        {Dialog::reset, &ShellViewState::showingResetConfirmation},
        {Dialog::fixedCountBuild, &ShellViewState::showingFixedCountBuildConfirmation},
        {Dialog::fixedCountRun, &ShellViewState::showingFixedCountRunConfirmation},
        {Dialog::generalRun, &ShellViewState::showingGeneralRunConfirmation},
        {Dialog::draftDelete, &ShellViewState::showingDraftDeleteConfirmation},
        {Dialog::sellerListingsClearCache, &ShellViewState::showingSellerListingsClearCacheConfirmation},
        {Dialog::publishedDraftDelete, &ShellViewState::showingPublishedDraftDeleteConfirmation},
        {Dialog::draftPoolDelete, &ShellViewState::showingDraftPoolDeleteConfirmation},
    };
    const SavedListingDraft kept = draft("Kept", {photo("kept.jpg")});
    seed({kept});
    library().setAvailableImages({libraryPhoto("a.jpg")});
    const Uuid rowID = addRow({"b.jpg", "c.jpg"});
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.selectedSavedDraftIDsForBulkEditing = {kept.id};
        state.selectedRowIDsForDraftSaving = {rowID};
    });
    const DraftsViewState draftsBefore = drafts();
    const DraftOperationsViewState operationsBefore = operations();

    for (bool byEscape : {false, true}) {
        for (const Case& c : cases) {
            view->viewState().updateShellState([&](ShellViewState& state) { state.*c.flag = true; });
            ASSERT_TRUE(shown(c.dialog));
            if (byEscape)
                escape(c.dialog);
            else
                press(c.dialog, "Cancel");
            EXPECT_FALSE(shell().*c.flag) << WorkspaceDialogs::key(c.dialog).toStdString();
        }
    }
    EXPECT_EQ(drafts(), draftsBefore);
    EXPECT_EQ(operations(), operationsBefore);
    EXPECT_EQ(store().drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(library().rows().size(), 1u);
    EXPECT_EQ(library().availableImages().size(), 1u);
    EXPECT_FALSE(store().lastErrorMessage());
}

TEST_F(WorkspaceDialogsTest, ResetEmptiesTheWorkspaceAndReturnsToTheStoresWorkflowFresh)
{
    store().runs()->applyRunConfiguration(RunSessionConfiguration::fastItemIdentification());
    library().setAvailableImages({libraryPhoto("a.jpg"), libraryPhoto("b.jpg")});
    addRow({"c.jpg"});
    std::vector<std::string> calls;
    dialogs->hooks().discardAllStagedSavedDraftImportedFiles = [&] { calls.push_back("staged"); };
    dialogs->hooks().cancelAllSavedDraftAutosaves = [&] { calls.push_back("autosaves"); };
    dialogs->hooks().discardSellerActiveListingEditSession = [&] { calls.push_back("live listing"); };
    view->setMainScreenMode(MainScreenMode::drafts);
    view->viewState().updateShellState([](ShellViewState& state) {
        state.showingResetConfirmation = true;
        state.showingLogsSheet = true;
    });
    view->viewState().updateDraftsState(
        [](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing = {Uuid::random()}; });

    press(Dialog::reset, "Reset Workspace");

    EXPECT_EQ(calls, (std::vector<std::string>{"staged", "autosaves", "live listing"}));
    EXPECT_TRUE(library().availableImages().empty());
    EXPECT_TRUE(library().rows().empty());
    EXPECT_TRUE(fs::is_empty(store().backings().imageFolder));
    EXPECT_EQ(store().runs()->activeRunConfiguration().presetID, RunPresetID::fastItemIdentification);
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::fastID);
    EXPECT_TRUE(drafts().selectedSavedDraftIDsForBulkEditing.empty()) << "the screen state is fresh";
    EXPECT_TRUE(shell().showingLogsSheet) << "open sheets stay open";
    EXPECT_FALSE(shell().showingResetConfirmation);
    EXPECT_FALSE(shell().isResettingWorkspace);
}

TEST_F(WorkspaceDialogsTest, AResetTheStoreWouldRefuseStopsNothingAndKeepsTheScreen)
{
    library().setAvailableImages({libraryPhoto("a.jpg")});
    holdOperationLock("Publishing draft");
    bool stoppedSomething = false;
    dialogs->hooks().discardAllStagedSavedDraftImportedFiles = [&] { stoppedSomething = true; };
    dialogs->hooks().cancelAllSavedDraftAutosaves = [&] { stoppedSomething = true; };
    dialogs->hooks().discardSellerActiveListingEditSession = [&] { stoppedSomething = true; };
    view->setMainScreenMode(MainScreenMode::drafts);
    view->viewState().updateDraftsState(
        [](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing = {Uuid::random()}; });
    const DraftsViewState before = drafts();

    dialogs->resetWorkspaceToMainScreen();

    EXPECT_FALSE(stoppedSomething);
    EXPECT_EQ(store().lastErrorMessage(), "Wait for \"Publishing draft\" to finish before resetting the workspace.");
    EXPECT_EQ(library().availableImages().size(), 1u);
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::drafts);
    EXPECT_EQ(drafts(), before);
    EXPECT_FALSE(shell().isResettingWorkspace);

    // While a run is under way the store resets nothing and says nothing; the
    // window must not pretend it did.
    store().setOperationLocks({});
    store().clearLastErrorMessages();
    store().runs()->setIsRunningRows(true);
    dialogs->resetWorkspaceToMainScreen();
    EXPECT_FALSE(stoppedSomething);
    EXPECT_EQ(library().availableImages().size(), 1u);
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::drafts);
    EXPECT_EQ(drafts(), before);
    store().runs()->setIsRunningRows(false);

    // A reset already under way makes a second request a no-op.
    store().setOperationLocks({});
    store().clearLastErrorMessages();
    view->viewState().updateShellState([](ShellViewState& state) { state.isResettingWorkspace = true; });
    dialogs->resetWorkspaceToMainScreen();
    EXPECT_FALSE(stoppedSomething);
    EXPECT_EQ(library().availableImages().size(), 1u);
}

TEST_F(WorkspaceDialogsTest, RunConfirmationsCloseFirstAndAFailedCommitStartsNothing)
{
    view->viewState().updateShellState([](ShellViewState& state) { state.showingFixedCountBuildConfirmation = true; });
    press(Dialog::fixedCountBuild, "Build Groups");
    EXPECT_FALSE(shell().showingFixedCountBuildConfirmation);

    // No fixed-count build is under review, so the commit fails: the run
    // workspace's view state stays as it was and no run starts.
    const Uuid expanded = Uuid::random();
    view->viewState().updateShellState([&](ShellViewState& state) {
        state.showingFixedCountRunConfirmation = true;
        state.expandedRunRowID = expanded;
    });
    press(Dialog::fixedCountRun, "Build Drafts");
    EXPECT_FALSE(shell().showingFixedCountRunConfirmation);
    EXPECT_EQ(shell().expandedRunRowID, expanded);
    EXPECT_FALSE(store().runs()->isRunningRows());

    view->viewState().updateShellState([](ShellViewState& state) { state.showingGeneralRunConfirmation = true; });
    view->setMainScreenMode(MainScreenMode::fastID);
    EXPECT_EQ(dialogs->presented(Dialog::generalRun)->title, "Run Fast ID now?");
    press(Dialog::generalRun, "Run Fast ID");
    EXPECT_FALSE(shell().showingGeneralRunConfirmation);
}

TEST_F(WorkspaceDialogsTest, DeletingTickedDraftsEmptiesTheSelectionAndTheStatusLines)
{
    const SavedListingDraft a = draft("A", {photo("a.jpg")});
    const SavedListingDraft b = draft("B", {photo("b.jpg")});
    const SavedListingDraft c = draft("C", {photo("c.jpg")});
    seed({a, b, c});
    view->viewState().updateShellState([](ShellViewState& state) { state.showingDraftDeleteConfirmation = true; });
    view->viewState().updateDraftsState(
        [&](DraftsViewState& state) { state.savedDraftMassUpdateStatusMessage = "Updated 2 drafts."; });
    view->viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.savedDraftBulkPublishStatusMessage = "Published 1 draft."; });

    // Nothing ticked: no store call, the status lines stay.
    press(Dialog::draftDelete, "Delete Drafts");
    EXPECT_EQ(store().drafts()->savedDrafts().size(), 3u);
    EXPECT_EQ(drafts().savedDraftMassUpdateStatusMessage, "Updated 2 drafts.");
    EXPECT_EQ(operations().savedDraftBulkPublishStatusMessage, "Published 1 draft.");

    view->viewState().updateShellState([](ShellViewState& state) { state.showingDraftDeleteConfirmation = true; });
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.selectedSavedDraftIDsForBulkEditing = {a.id, c.id};
    });
    press(Dialog::draftDelete, "Delete Drafts");
    // The drafts leave the list once the disk holds their deletion.
    store().drafts()->files().flushSavedDraftWrites();
    ASSERT_EQ(store().drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(store().drafts()->savedDrafts().front().id, b.id);
    EXPECT_TRUE(drafts().selectedSavedDraftIDsForBulkEditing.empty());
    EXPECT_FALSE(shell().showingDraftDeleteConfirmation);
    EXPECT_FALSE(drafts().savedDraftMassUpdateStatusMessage);
    EXPECT_FALSE(operations().savedDraftBulkPublishStatusMessage);
}

TEST_F(WorkspaceDialogsTest, PublishedListingsAreDeletedOrCopiedIntoSavedDrafts)
{
    PublishedDraftRecord first;
    first.id = Uuid::random();
    first.editorSnapshot = snapshot("First listing");
    first.images = {photo(publishedPhotoFolder(), "first.jpg")};
    PublishedDraftRecord second = first;
    second.id = Uuid::random();
    second.editorSnapshot = snapshot("Second listing");
    second.images = {photo(publishedPhotoFolder(), "second.jpg")};
    seedPublished({first, second});

    // A listing listed twice is copied once.
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.pendingPublishedDraftDuplicateIDs = {first.id, first.id};
    });
    view->viewState().updateShellState(
        [](ShellViewState& state) { state.showingPublishedDraftDuplicateConfirmation = true; });
    EXPECT_EQ(dialogs->presented(Dialog::publishedDraftDuplicate)->title, "Create 1 draft?");
    press(Dialog::publishedDraftDuplicate, "Create 1 Draft");
    EXPECT_FALSE(shell().showingPublishedDraftDuplicateConfirmation);
    EXPECT_TRUE(drafts().pendingPublishedDraftDuplicateIDs.empty());
    ASSERT_EQ(store().drafts()->savedDrafts().size(), 1u);
    EXPECT_TRUE(drafts().publishedDraftHistoryStatusMessage.has_value());

    // Cancel empties the pending list, so another button starts afresh.
    view->viewState().updateDraftsState(
        [&](DraftsViewState& state) { state.pendingPublishedDraftDuplicateIDs = {second.id}; });
    view->viewState().updateShellState(
        [](ShellViewState& state) { state.showingPublishedDraftDuplicateConfirmation = true; });
    press(Dialog::publishedDraftDuplicate, "Cancel");
    EXPECT_TRUE(drafts().pendingPublishedDraftDuplicateIDs.empty());
    EXPECT_EQ(store().drafts()->savedDrafts().size(), 1u);

    // One of three ticked listings is already gone.
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.selectedPublishedDraftIDsForBulkEditing = {first.id, second.id, Uuid::random()};
    });
    view->viewState().updateShellState(
        [](ShellViewState& state) { state.showingPublishedDraftDeleteConfirmation = true; });
    press(Dialog::publishedDraftDelete, "Delete Listings");
    EXPECT_TRUE(store().drafts()->publishedDrafts().empty());
    EXPECT_EQ(drafts().publishedDraftHistoryStatusMessage, "Deleted 2 published listings.");
    EXPECT_TRUE(drafts().selectedPublishedDraftIDsForBulkEditing.empty());
    EXPECT_FALSE(shell().showingPublishedDraftDeleteConfirmation);
}

TEST_F(WorkspaceDialogsTest, DeletingDraftQueueRowsEmptiesThePublishQueueAndTheStatusLines)
{
    const Uuid doomed = addRow({"a.jpg"});
    const Uuid kept = addRow({"b.jpg"});
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.selectedRowIDsForDraftSaving = {doomed};
        state.postRunDraftMassUpdateStatusMessage = "Updated 1 draft.";
    });
    view->viewState().updateOperationsState([&](DraftOperationsViewState& state) {
        state.queuedPostRunDraftPublishRowIDs = {doomed, kept};
        state.postRunDraftBulkPublishStatusMessage = "status";
        state.postRunDraftBulkPublishProgressMessage = "progress";
    });
    view->viewState().updateShellState([](ShellViewState& state) { state.showingDraftPoolDeleteConfirmation = true; });

    press(Dialog::draftPoolDelete, "Delete Selected");

    ASSERT_EQ(library().rows().size(), 1u);
    EXPECT_EQ(library().rows().front().id, kept);
    EXPECT_TRUE(drafts().selectedRowIDsForDraftSaving.empty());
    EXPECT_FALSE(drafts().postRunDraftMassUpdateStatusMessage);
    EXPECT_TRUE(operations().queuedPostRunDraftPublishRowIDs.empty());
    EXPECT_FALSE(operations().postRunDraftBulkPublishStatusMessage);
    EXPECT_FALSE(operations().postRunDraftBulkPublishProgressMessage);
    EXPECT_FALSE(shell().showingDraftPoolDeleteConfirmation);
}

TEST_F(WorkspaceDialogsTest, ClearingTheCacheClosesTheLiveListingEditorEvenWhenSandboxWasPicked)
{
    int discarded = 0;
    dialogs->hooks().discardSellerActiveListingEditSession = [&] { ++discarded; };
    view->viewState().updateOperationsState([](DraftOperationsViewState& state) {
        state.sellerListingsEnvironment = EbayEnvironment::sandbox;
        state.selectedSellerActiveListingID = "110553218896";
    });
    view->viewState().updateShellState(
        [](ShellViewState& state) { state.showingSellerListingsClearCacheConfirmation = true; });
    EXPECT_NE(dialogs->presented(Dialog::sellerListingsClearCache)->message.find("for Live only."), std::string::npos);

    press(Dialog::sellerListingsClearCache, "Clear Cache");

    EXPECT_EQ(discarded, 1);
    EXPECT_FALSE(operations().selectedSellerActiveListingID);
    EXPECT_FALSE(operations().sellerActiveListingEditSheetContext);
    EXPECT_FALSE(shell().showingSellerListingsClearCacheConfirmation);
    EXPECT_FALSE(store().lastErrorMessage());
}

TEST_F(WorkspaceDialogsTest, TitleConflictsAreSavedAsCopiesByReplacingOrNotAtAll)
{
    const SavedListingDraft existing = draft("Brass Lamp");
    seed({existing});
    const Uuid rowA = Uuid::random();
    const Uuid rowB = Uuid::random();
    PendingDraftSaveRequest pending;
    pending.rowIDs = {rowA, rowB};
    pending.snapshotsByRowID = {{rowA, snapshot("Brass Lamp")}, {rowB, snapshot("Brass Lamp")}};
    for (const Uuid& row : {rowA, rowB})
        pending.titleConflicts.push_back({.rowID = row,
                                          .attemptedTitle = "Brass Lamp",
                                          .conflictingDraftIDs = {existing.id},
                                          .conflictingDraftTitles = {"Brass Lamp"}});
    std::vector<DraftSaveExecutionRequest> saves;
    dialogs->hooks().performDraftSave = [&](const DraftSaveExecutionRequest& request) {
        saves.push_back(request);
        EXPECT_TRUE(view->viewState().operationsState().isSavingSelectedDrafts);
    };
    const auto present = [&] {
        view->viewState().updateOperationsState([&](DraftOperationsViewState& state) {
            state.pendingDraftSaveRequest = pending;
            state.showingDraftSaveConflictDialog = true;
            state.isSavingSelectedDrafts = true;
        });
    };

    present();
    press(Dialog::draftSaveConflict, "Save as Copy");
    ASSERT_EQ(saves.size(), 1u);
    // Each row gets a free copy title of the store's, and the two never share one.
    const std::string copyA = saves[0].snapshotsByRowID.at(rowA).title;
    const std::string copyB = saves[0].snapshotsByRowID.at(rowB).title;
    EXPECT_TRUE(copyA.starts_with("Brass Lamp (Copy")) << copyA;
    EXPECT_TRUE(copyB.starts_with("Brass Lamp (Copy")) << copyB;
    EXPECT_NE(copyA, copyB);
    EXPECT_TRUE(saves[0].replacingDraftIDs().empty());
    EXPECT_FALSE(operations().pendingDraftSaveRequest);
    EXPECT_FALSE(operations().showingDraftSaveConflictDialog);
    EXPECT_TRUE(operations().isSavingSelectedDrafts) << "the save that follows clears it";

    present();
    press(Dialog::draftSaveConflict, "Replace Existing");
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1].replacingDraftIDs(), std::vector<Uuid>{existing.id}) << "replaced once";
    EXPECT_EQ(saves[1].snapshotsByRowID.at(rowA).title, "Brass Lamp");

    present();
    press(Dialog::draftSaveConflict, "Cancel");
    EXPECT_EQ(saves.size(), 2u);
    EXPECT_FALSE(operations().isSavingSelectedDrafts);
    EXPECT_FALSE(operations().pendingDraftSaveRequest);

    // The request went away meanwhile: nothing to save.
    dialogs->resolvePendingDraftSaveAsCopy();
    EXPECT_EQ(saves.size(), 2u);
    EXPECT_FALSE(operations().isSavingSelectedDrafts);
}

TEST_F(WorkspaceDialogsTest, DeletingARowPhotoMovesThePreviewOnlyWhenItWasShown)
{
    const Uuid shownRow = addRow({"a.jpg", "b.jpg", "c.jpg"});
    const Uuid otherRow = addRow({"d.jpg", "e.jpg"});
    const Uuid bareRow = addRow({"f.jpg", "g.jpg"});
    const auto photoOf = [&](const Uuid& row, std::size_t index) { return library().rowWithID(row)->images[index]; };
    const ImportedImage shownPhoto = photoOf(shownRow, 1);
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.selectedPreviewImageIDByRowID = {{shownRow, shownPhoto.id}, {otherRow, photoOf(otherRow, 0).id}};
    });
    const auto remove = [&](const Uuid& row, const ImportedImage& image) {
        view->viewState().updateOperationsState([&](DraftOperationsViewState& state) {
            state.pendingDraftPhotoDeletionContext = DraftPhotoDeletionContext{
                .source = DraftPhotoDeletionSource::row(row),
                .imageID = image.id,
                .originalFilename = image.originalFilename};
        });
        EXPECT_EQ(dialogs->presented(Dialog::draftPhotoDeletion)->message,
                  "This removes \"" + image.originalFilename + "\" from this draft.");
        press(Dialog::draftPhotoDeletion, "Delete Photo");
        EXPECT_FALSE(operations().pendingDraftPhotoDeletionContext);
    };

    remove(shownRow, shownPhoto);
    EXPECT_EQ(library().rowWithID(shownRow)->images.size(), 2u);
    EXPECT_EQ(drafts().selectedPreviewImageIDByRowID.at(shownRow), photoOf(shownRow, 0).id);

    const Uuid otherPreview = drafts().selectedPreviewImageIDByRowID.at(otherRow);
    remove(otherRow, photoOf(otherRow, 1));
    EXPECT_EQ(drafts().selectedPreviewImageIDByRowID.at(otherRow), otherPreview);

    remove(bareRow, photoOf(bareRow, 0));
    EXPECT_FALSE(drafts().selectedPreviewImageIDByRowID.contains(bareRow));

    // The last photo stays, with the refusal in the error alert.
    remove(otherRow, photoOf(otherRow, 0));
    EXPECT_EQ(library().rowWithID(otherRow)->images.size(), 1u);
    EXPECT_EQ(store().lastErrorMessage(), keepOnePhoto);
    EXPECT_EQ(dialogs->presented(Dialog::errorAlert)->message, keepOnePhoto);
}

TEST_F(WorkspaceDialogsTest, DeletingASavedDraftPhotoGoesThroughTheDraftsWorkingPhotos)
{
    const SavedListingDraft saved = draft("Lamp", {photo("one.jpg"), photo("two.jpg")});
    seed({saved});
    std::vector<std::pair<Uuid, Uuid>> removals;
    std::size_t fallbackCount = 0;
    dialogs->hooks().removeSavedDraftWorkingImage = [&](const Uuid& draftID, const Uuid& imageID,
                                                        const std::vector<SavedDraftImage>& fallback) {
        removals.emplace_back(draftID, imageID);
        fallbackCount = fallback.size();
    };
    view->viewState().updateOperationsState([&](DraftOperationsViewState& state) {
        state.pendingDraftPhotoDeletionContext = DraftPhotoDeletionContext{
            .source = DraftPhotoDeletionSource::savedDraft(saved.id),
            .imageID = saved.images[1].id,
            .originalFilename = "IMG.jpg"};
    });
    press(Dialog::draftPhotoDeletion, "Delete Photo");
    EXPECT_EQ(removals, (std::vector<std::pair<Uuid, Uuid>>{{saved.id, saved.images[1].id}}));
    EXPECT_EQ(fallbackCount, 2u);
    EXPECT_FALSE(operations().pendingDraftPhotoDeletionContext);

    view->viewState().updateOperationsState([&](DraftOperationsViewState& state) {
        state.pendingDraftPhotoDeletionContext = DraftPhotoDeletionContext{
            .source = DraftPhotoDeletionSource::savedDraft(saved.id),
            .imageID = saved.images[0].id,
            .originalFilename = "IMG.jpg"};
    });
    press(Dialog::draftPhotoDeletion, "Cancel");
    EXPECT_EQ(removals.size(), 1u);
    EXPECT_FALSE(operations().pendingDraftPhotoDeletionContext);
}

// The confirmed publish runs as the publishing backend's task; a
// confirmation while one runs is dropped, so the running task keeps its id
// (a second start would have replaced it).
TEST_F(WorkspaceDialogsTest, APublishRunsOneAtATimeAndNothingStartsWithoutAReadyDraft)
{
    const auto present = [&](int ready) {
        view->viewState().updateOperationsState([&](DraftOperationsViewState& state) {
            state.draftPublishConfirmationContext = DraftPublishConfirmationContext(
                DraftPublishConfirmationScope::savedDraftBulk({Uuid::random(), Uuid::random()}),
                {.totalCount = 2, .readyCount = ready, .blockedCount = 2 - ready});
        });
    };

    present(0);
    EXPECT_EQ(dialogs->presented(Dialog::draftPublish)->title, "No drafts ready to publish");
    press(Dialog::draftPublish, "OK");
    EXPECT_FALSE(operations().draftPublishConfirmationContext);
    EXPECT_FALSE(operations().draftPublishTask);

    view->viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.draftPublishCancellationRequested = true; });
    present(2);
    press(Dialog::draftPublish, "Publish 2 drafts");
    EXPECT_FALSE(operations().draftPublishConfirmationContext);
    ASSERT_TRUE(operations().draftPublishTask);
    EXPECT_FALSE(operations().draftPublishCancellationRequested) << "a new publish starts uncancelled";
    const Uuid running = operations().draftPublishTask->id;

    // A second confirmation while it runs is dropped.
    present(1);
    press(Dialog::draftPublish, "Publish 1 draft");
    ASSERT_TRUE(operations().draftPublishTask);
    EXPECT_EQ(operations().draftPublishTask->id, running);

    EXPECT_FALSE(operations().draftPublishConfirmationContext) << "the dropped confirmation closes";

    ASSERT_TRUE(processEventsUntil([&] { return !view->viewState().operationsState().draftPublishTask; }));
    EXPECT_FALSE(operations().draftPublishCancellationRequested);

    // After it ended, the next confirmation starts a new task.
    present(1);
    press(Dialog::draftPublish, "Publish 1 draft");
    ASSERT_TRUE(operations().draftPublishTask);
    EXPECT_NE(operations().draftPublishTask->id, running);
    ASSERT_TRUE(processEventsUntil([&] { return !view->viewState().operationsState().draftPublishTask; }));
}

TEST_F(WorkspaceDialogsTest, OpeningTheExistingDraftShowsItPastAnySearchOrFilter)
{
    const SavedListingDraft existing = draft("Brass Lamp");
    seed({existing});
    const auto present = [&](const Uuid& id) {
        view->viewState().updateOperationsState([&](DraftOperationsViewState& state) {
            state.draftExactDuplicateAlertContext = DraftExactDuplicateAlertContext{.existingDraftID = id,
                                                                                    .attemptedTitle = "Brass Lamp"};
        });
    };
    view->viewState().updateDraftsState(
        [](DraftsViewState& state) { state.savedDraftsPaneState.searchText = "chair"; });

    // A draft deleted meanwhile: the alert closes and nothing else changes.
    present(Uuid::random());
    press(Dialog::exactDuplicateAlert, "Open Existing Draft");
    EXPECT_FALSE(operations().draftExactDuplicateAlertContext);
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::draftBuilder);
    EXPECT_EQ(drafts().savedDraftsPaneState.searchText, "chair");

    present(existing.id);
    press(Dialog::exactDuplicateAlert, "Open Existing Draft");
    EXPECT_FALSE(operations().draftExactDuplicateAlertContext);
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::drafts);
    EXPECT_EQ(drafts().selectedSavedDraftID, existing.id);
    EXPECT_EQ(drafts().savedDraftsPaneState, SavedDraftsPaneState{});

    present(existing.id);
    escape(Dialog::exactDuplicateAlert);
    EXPECT_FALSE(operations().draftExactDuplicateAlertContext);

    DraftBulkPublishFailureAlertContext failure;
    failure.failedCount = 1;
    view->viewState().updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftBulkPublishFailureAlertContext = failure; });
    EXPECT_EQ(dialogs->presented(Dialog::bulkPublishFailureAlert)->title, "1 Draft Failed to Publish");
    escape(Dialog::bulkPublishFailureAlert);
    EXPECT_FALSE(operations().draftBulkPublishFailureAlertContext);
}

} // namespace
} // namespace quendral
