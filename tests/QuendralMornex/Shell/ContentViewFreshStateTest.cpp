/*
 * Checks which view state survives when ContentView restores its main screen or clears the run
 * workspace. Every test starts from shell, drafts and operations states whose fields were moved
 * away from their defaults, then compares the result with both the dirty and the default values.
 * Tables list for each field whether it must come back fresh or be kept, and separate tests cover
 * tasks, a running publish and the signals sent on the way. The order in SetUp matters: observers
 * are cut off before the dirty states go in, so nothing but the restore changes them.
 */
#include "QuendralMornex/Shell/ContentView.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <string>
#include <vector>

#include "QuendralMornex/MainViewState/DirtyViewStates.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using test_support::dirtyDraftsState;
using test_support::dirtyOperationsState;
using test_support::dirtyShellState;

// The dirty states are kept as members next to the view, because they serve twice: they are copied
// into the view, and they are the values from before the restore that the tables compare with.
struct ContentViewFreshStateTest : ::testing::Test, test_support::AppStoreFixture {
    ShellViewState dirtyShell = dirtyShellState();
    DraftsViewState dirtyDrafts = dirtyDraftsState();
    DraftOperationsViewState dirtyOperations = dirtyOperationsState();
    std::unique_ptr<ContentView> view;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        // The dirty values name drafts and rows the store does not hold; the change
        // observer would prune and re-filter them, and the autosave would save the
        // edits before the restore. These tests check the restore alone.
        QObject::disconnect(&view->viewState(), nullptr, view->workspaceChanges(), nullptr);
        QObject::disconnect(&view->viewState(), nullptr, view->savedDraftAutosave(), nullptr);
        // The live listings workspace would close an editor whose listing is not cached.
        QObject::disconnect(&view->viewState(), nullptr, view->sellerListingsWorkspace(), nullptr);
        // The AI usage workspace would drop an open report the store does not hold.
        QObject::disconnect(&view->viewState(), nullptr, view->aiUsage(), nullptr);
        // Closing the live listing editor's sheet would end its session through the router's dismissal; the
        // flows that restore deal with the session themselves.
        view->sheets()->setDiscardSellerActiveListingEditSession({});
        // Whole states are assigned, not single fields, so the view starts out equal to the
        // members above.
        view->viewState().updateShellState([this](ShellViewState& s) { s = dirtyShell; });
        view->viewState().updateDraftsState([this](DraftsViewState& d) { d = dirtyDrafts; });
        view->viewState().updateOperationsState([this](DraftOperationsViewState& o) { o = dirtyOperations; });
        // The instructions text and the drag state live outside the three state structs, so no
        // table covers them; they are filled here and checked by hand in the tests.
        view->runSetupInstructionsBuffer()->setText("Mention the box");
        // Four different kinds of drag are set at once, so a restore that forgets one of them
        // still reports a drag going on.
        view->dragState()->draggedRowID = Uuid::random();
        view->dragState()->draggedImageContext = DraggedImageContext{.imageIDs = {Uuid::random()}};
        view->dragState()->draggedListingEditorImageID = Uuid::random();
        view->dragState()->draggedSavedDraftImageContext = DraggedSavedDraftImageContext{};
    }
};

// Each field either comes back fresh or, for the few the restore must leave
// alone, keeps the value it had. Every field starts away from its default, so
// each line of the table checks something.
#define FRESH(state, field)                                                                                    \
    {                                                                                                          \
#field, [](const auto& before, const auto& after,                                                      \
                   const auto& fresh) { return !(before.field == fresh.field) && after.field == fresh.field; } \
    }
// The first condition guards the table itself: a field that was already at its default would make
// both macros meaningless, so it fails. For a flag that was true, FRESH wants false afterwards and
// KEPT wants true. Just the field argument reaches the expansion, where it also gives the name
// printed on failure.
#define KEPT(state, field)                                                                                      \
    {                                                                                                           \
#field, [](const auto& before, const auto& after,                                                       \
                   const auto& fresh) { return !(before.field == fresh.field) && after.field == before.field; } \
    }

// One row of a table, for any of the three state types.
template <class State>
struct FieldCheck {
    std::string name;
    // A plain function pointer is enough, because the lambdas from the macros capture nothing.
    // Their auto parameters are settled here, with the same state type for all three.
    bool (*holds)(const State& before, const State& after, const State& fresh);
};

// Uses EXPECT for each row, so one run reports every field that is wrong and not just the first.
template <class State>
void expectFields(const std::vector<FieldCheck<State>>& table, const State& before, const State& after)
{
    // Fresh means default constructed: changing a default in a state struct changes what the
    // tables demand.
    const State fresh{};
    for (const auto& check : table) EXPECT_TRUE(check.holds(before, after, fresh)) << check.name;
}

// The two flags are the same as the last two arguments of restoreMainScreenToFreshState(), so a
// test passes equal values to both. The screen mode is not in the table, as its expected value
// depends on the call; the tests compare it themselves.
const std::vector<FieldCheck<ShellViewState>>& shellTable(bool closeProfileSheet, bool closeUtilitySheets)
{
    static const std::vector<FieldCheck<ShellViewState>> common = {
        FRESH(s, hasCompletedWorkflowSetup), FRESH(s, currentWorkflowTemplateID), FRESH(s, showingImporter),
        FRESH(s, listingRowPhotoImportTarget), FRESH(s, savedDraftPhotoImportTarget), FRESH(s, showingActivityCenter),
        FRESH(s, photoViewerContext), FRESH(s, pricingCompsUsedContext), FRESH(s, showingRunSetupTemplatePicker),
        FRESH(s, pendingRunSetupTemplateIDFromPicker), FRESH(s, activeRunSetupPresetID),
        FRESH(s, runSetupTemplateSaveContext), FRESH(s, activeRunSetupTemplateID), FRESH(s, runSetupPhotosPerRowOption),
        FRESH(s, runSetupCategorySuggestionsEnabled), FRESH(s, runSetupFastIdentificationMode),
        FRESH(s, runSetupListingDescriptionDetailLevel), FRESH(s, runSetupLLMProviderOverride),
        FRESH(s, runSetupFieldValuesByName), FRESH(s, runSetupClearedFieldNames), FRESH(s, runSetupPreferredCategoryID),
        FRESH(s, runSetupPreferredCategoryPath), FRESH(s, runSetupDraftDefaultFieldValuesByName),
        FRESH(s, runSetupClearedDraftDefaultFieldNames), FRESH(s, runSetupCategoryMetadata),
        FRESH(s, runSetupCategoryMetadataStatusMessage), FRESH(s, runSetupIsRefreshingCategoryMetadata),
        FRESH(s, runSetupCategoryPickerContext), FRESH(s, expandedRunSetupDropdownFieldName),
        FRESH(s, suppressNextRunSetupDropdownAutoCollapse), FRESH(s, showingFixedCountBuildConfirmation),
        FRESH(s, showingFixedCountRunConfirmation), FRESH(s, showingGeneralRunConfirmation),
        FRESH(s, showingResetConfirmation), FRESH(s, showingSellerListingsClearCacheConfirmation),
        FRESH(s, showingDraftDeleteConfirmation), FRESH(s, showingPublishedDraftDeleteConfirmation),
        FRESH(s, showingPublishedDraftDuplicateConfirmation), FRESH(s, showingDraftPoolDeleteConfirmation),
        FRESH(s, expandedRunRowID), FRESH(s, isPoolFileDropTargeted), FRESH(s, rowPhotoDropTargetRowID),
        FRESH(s, savedDraftPhotoDropTargetDraftID),
        // Left to the calling flows.
        KEPT(s, isResettingWorkspace), KEPT(s, runSetupDraftDefaultLegacyShippingDetails)};
    // Sheets that may stay open get a row either way. With a flag off they must keep their value,
    // which catches a restore that closes too much.
    static const std::vector<FieldCheck<ShellViewState>> profileClosed = {FRESH(s, showingProfileSheet)};
    static const std::vector<FieldCheck<ShellViewState>> profileKept = {KEPT(s, showingProfileSheet)};
    // The open run usage report goes with the utility sheets: it is dropped or kept together with
    // them.
    static const std::vector<FieldCheck<ShellViewState>> utilityClosed = {
        FRESH(s, showingEbayAccountDataSheet), FRESH(s, showingLogsSheet), FRESH(s, showingResultsSheet),
        FRESH(s, selectedRunUsageReport)};
    static const std::vector<FieldCheck<ShellViewState>> utilityKept = {
        KEPT(s, showingEbayAccountDataSheet), KEPT(s, showingLogsSheet), KEPT(s, showingResultsSheet),
        KEPT(s, selectedRunUsageReport)};
    // Shared by all calls and filled again by each one, so the returned reference describes the
    // latest call. Use it before calling again with other flags.
    static std::vector<FieldCheck<ShellViewState>> table;
    // Assigning the common rows also removes the rows that an earlier call had added.
    table = common;
    for (const auto& check : closeProfileSheet ? profileClosed : profileKept) table.push_back(check);
    for (const auto& check : closeUtilitySheets ? utilityClosed : utilityKept) table.push_back(check);
    return table;
}

// Holds the same for every restore, whatever its flags, so a constant table is enough here. It
// includes task handles and tokens: those fields must come back empty, while the stopping of the
// tasks is tested separately.
const std::vector<FieldCheck<DraftsViewState>> draftsTable = {
    FRESH(d, isPostRunCollapseMode), FRESH(d, postRunWorkflowPresetID), FRESH(d, postRunSessionHadDraftPool),
    FRESH(d, isHydratingPostRunDraftPool), FRESH(d, postRunDraftPoolHydrationTask),
    FRESH(d, postRunDraftPoolHydrationTaskID), FRESH(d, listingDraftsByRowID), FRESH(d, selectedRowIDsForDraftSaving),
    FRESH(d, postRunListingEntriesCache), FRESH(d, postRunListingEntriesRefreshTask),
    FRESH(d, postRunListingEntriesRefreshTaskID), FRESH(d, postRunDetailSectionLoadPhaseByRowID),
    FRESH(d, postRunOriginalSnapshotCacheByRowID), FRESH(d, selectedPreviewImageIDByRowID), FRESH(d, fastIDSortField),
    FRESH(d, fastIDSortAscending), FRESH(d, selectedSavedDraftID), FRESH(d, selectedSavedDraftIDsForBulkEditing),
    FRESH(d, savedDraftsPaneState), FRESH(d, selectedPreviewImageIDByDraftID), FRESH(d, draftEditorLLMProvidersByID),
    FRESH(d, expandedSavedDraftDropdownFieldKey), FRESH(d, suppressNextSavedDraftDropdownAutoCollapse),
    FRESH(d, savedDraftSnapshotEditsByID), FRESH(d, savedDraftImageEditsByID),
    FRESH(d, savedDraftLegacyShippingDetailsEditsByID), FRESH(d, stagedSavedDraftImportedFilenamesByDraftID),
    FRESH(d, savedDraftAutosaveTasksByID), FRESH(d, savedDraftAutosaveTaskTokensByID),
    FRESH(d, savedDraftAutosavePhaseByID), FRESH(d, selectedPublishedDraftID),
    FRESH(d, selectedPublishedDraftIDsForBulkEditing), FRESH(d, publishedDraftsPaneState),
    FRESH(d, pendingPublishedDraftDuplicateIDs), FRESH(d, publishedDraftHistoryStatusMessage),
    FRESH(d, selectedPreviewImageIDByPublishedDraftID), FRESH(d, savedDraftMassUpdateForm),
    FRESH(d, showingSavedDraftMassUpdateSheet), FRESH(d, showingSavedDraftMassUpdateConfirmation),
    FRESH(d, expandedMassUpdateDropdownFieldKey), FRESH(d, massUpdateDropdownSearchTextByFieldKey),
    FRESH(d, savedDraftMassUpdateStatusMessage), FRESH(d, postRunDraftMassUpdateStatusMessage),
    // The saved drafts list keeps its caches: the store's drafts decide them.
    KEPT(d, filteredSavedDraftsCache), KEPT(d, savedDraftReadinessByID)};

// The publish rows hold for the dirty state as SetUp leaves it. Once draftPublishTask is set as
// well, several of them keep their values instead, which the test on dropped tasks checks field by
// field.
const std::vector<FieldCheck<DraftOperationsViewState>> operationsTable = {
    FRESH(o, isSavingSelectedDrafts), FRESH(o, pendingDraftSaveRequest), FRESH(o, showingDraftSaveConflictDialog),
    FRESH(o, draftExactDuplicateAlertContext), FRESH(o, pendingDraftPhotoDeletionContext),
    FRESH(o, draftCategoryPickerContext), FRESH(o, draftCategoryChangeOverlayContext),
    FRESH(o, activeDraftCategoryChangeOperationID), FRESH(o, changingSavedDraftCategoryIDs),
    FRESH(o, changingPostRunDraftCategoryRowIDs), FRESH(o, draftPublishConfirmationContext),
    FRESH(o, isPublishingSelectedDrafts), FRESH(o, draftPublishCancellationRequested),
    FRESH(o, draftPublishOverlayContext), FRESH(o, activeDraftPublishOperationID), FRESH(o, uploadingSavedDraftIDs),
    FRESH(o, draftUploadStatusByDraftID), FRESH(o, savedDraftBulkPublishStatusMessage),
    FRESH(o, uploadingPostRunDraftRowIDs), FRESH(o, postRunDraftUploadStatusByRowID),
    FRESH(o, postRunUploadLogPathByRowID), FRESH(o, queuedPostRunDraftPublishRowIDs),
    FRESH(o, failedPostRunDraftPublishRowIDs), FRESH(o, postRunDraftBulkPublishStatusMessage),
    FRESH(o, postRunDraftBulkPublishProgressMessage), FRESH(o, draftBulkPublishFailureAlertContext),
    FRESH(o, fillingSavedDraftSpecificsIDs), FRESH(o, fillingPostRunDraftSpecificsRowIDs),
    FRESH(o, draftSpecificsFillResultAlertContext), FRESH(o, draftFillPhotoSelectionContext),
    FRESH(o, draftFillSelectedImageIDs), FRESH(o, draftFillPhotoSelectionErrorMessage),
    FRESH(o, sellerListingsEnvironment), FRESH(o, sellerActiveListingsPaneState),
    FRESH(o, selectedSellerActiveListingID), FRESH(o, sellerActiveListingActionMenuListingID),
    FRESH(o, sellerActiveListingEditSheetContext), FRESH(o, sellerActiveListingEditLLMProvider),
    FRESH(o, customItemSpecificEditorContext), FRESH(o, sellerActiveListingEditFailureMessage),
    FRESH(o, sellerActiveListingFillResultAlertContext), FRESH(o, sellerActiveListingRecentlyFilledFieldKeys),
    FRESH(o, isShowingSellerActiveListingFillPhotoSelection), FRESH(o, sellerActiveListingFillSelectedImageIDs),
    FRESH(o, sellerActiveListingFillPhotoSelectionErrorMessage),
    // The live listing edit session is discarded by the calling flows, with its buffers and tasks.
    KEPT(o, sellerActiveListingEditSession), KEPT(o, sellerActiveListingLegacyShippingDetailsEditsByID),
    KEPT(o, sellerActiveListingLegacyReturnPolicyEditsByID), KEPT(o, sellerActiveListingEditLoadTask),
    KEPT(o, sellerActiveListingEditPublishTask), KEPT(o, sellerActiveListingEditEnrichmentTask)};

// The workspace reset: back to the workspace it kept, every transient value
// fresh, the profile and utility sheets left open.
TEST_F(ContentViewFreshStateTest, AWorkspaceResetLeavesOpenSheetsOpenAndShowsTheKeptWorkflow)
{
    // The mode given here is the one to show; the two flags then say whether to close the profile
    // sheet and the utility sheets.
    view->restoreMainScreenToFreshState(MainScreenMode::fastID, false, false);

    EXPECT_EQ(view->viewState().shellState().mainScreenMode, MainScreenMode::fastID);
    expectFields(shellTable(false, false), dirtyShell, view->viewState().shellState());
    expectFields(draftsTable, dirtyDrafts, view->viewState().draftsState());
    expectFields(operationsTable, dirtyOperations, view->viewState().operationsState());
    EXPECT_EQ(view->runSetupInstructionsBuffer()->text(), "");
    // One question for all four values that SetUp filled in, so each of them has to be gone.
    EXPECT_FALSE(view->dragState()->isDragging());
}

// Erasing all data while the AI usage screen is in front brings Draft Builder
// forward and closes the profile, account data, logs and results sheets.
TEST_F(ContentViewFreshStateTest, ErasingAllDataClosesEverySheetAndShowsDraftBuilder)
{
    // Without a mode the restore falls back to Draft Builder. The two flags are on, so the table
    // below expects the profile and utility fields to be fresh.
    view->restoreMainScreenToFreshState(std::nullopt, true, true);

    EXPECT_EQ(view->viewState().shellState().mainScreenMode, MainScreenMode::draftBuilder);
    expectFields(shellTable(true, true), dirtyShell, view->viewState().shellState());
    expectFields(draftsTable, dirtyDrafts, view->viewState().draftsState());
    expectFields(operationsTable, dirtyOperations, view->viewState().operationsState());
}

// The tasks the restore drops are stopped: the draft pool preparation, the
// queue's rebuild and any autosave left behind. A publish is a different
// matter: it is never cancelled here, and keeps what it needs to end its
// overlay and operation lock itself, while its confirmation goes.
TEST_F(ContentViewFreshStateTest, DroppedTasksAreStoppedButARunningPublishIsLeftToFinish)
{
    // The handles are copied out first, since the restore removes them from the state. A copy
    // shares its token with the original, so the cancellation can still be seen through it
    // afterwards.
    const ViewTaskHandle hydration = *dirtyDrafts.postRunDraftPoolHydrationTask;
    const ViewTaskHandle refresh = *dirtyDrafts.postRunListingEntriesRefreshTask;
    // Relies on the dirty drafts state holding at least one autosave task.
    const ViewTaskHandle autosave = dirtyDrafts.savedDraftAutosaveTasksByID.begin()->second;
    // A new handle brings its own token, which nobody has cancelled yet.
    const ViewTaskHandle publish;
    // Added here and not in SetUp, because a running publish changes what the restore keeps, and
    // the tables describe the case without it.
    view->viewState().updateOperationsState([&](DraftOperationsViewState& o) { o.draftPublishTask = publish; });

    view->restoreMainScreenToFreshState(MainScreenMode::draftBuilder, false, false);

    EXPECT_TRUE(hydration.token.isCancelled());
    EXPECT_TRUE(refresh.token.isCancelled());
    EXPECT_TRUE(autosave.token.isCancelled());
    EXPECT_FALSE(publish.token.isCancelled());
    const DraftOperationsViewState& after = view->viewState().operationsState();
    // Dropping the handle would be as bad as cancelling it: the publish must find its own task,
    // overlay and operation id again when it ends.
    EXPECT_EQ(after.draftPublishTask, publish);
    EXPECT_EQ(after.draftPublishOverlayContext, dirtyOperations.draftPublishOverlayContext);
    EXPECT_EQ(after.activeDraftPublishOperationID, dirtyOperations.activeDraftPublishOperationID);
    EXPECT_TRUE(after.isPublishingSelectedDrafts);
    // A stop that was already asked for must survive too, or the publish would carry on as if
    // nobody had pressed cancel.
    EXPECT_TRUE(after.draftPublishCancellationRequested);
    // These three sets say which drafts are being sent or are waiting, so they belong to the
    // running publish and stay with it.
    EXPECT_EQ(after.uploadingSavedDraftIDs, dirtyOperations.uploadingSavedDraftIDs);
    EXPECT_EQ(after.uploadingPostRunDraftRowIDs, dirtyOperations.uploadingPostRunDraftRowIDs);
    EXPECT_EQ(after.queuedPostRunDraftPublishRowIDs, dirtyOperations.queuedPostRunDraftPublishRowIDs);
    EXPECT_EQ(after.draftPublishConfirmationContext, std::nullopt);
    // The finished results per draft are not needed by the publish still running, so they go even
    // now.
    EXPECT_TRUE(after.draftUploadStatusByDraftID.empty());
}

// Pending edits are announced before they are dropped, so they can be saved.
TEST_F(ContentViewFreshStateTest, TheRestoreAnnouncesItselfWhileTheEditsAreStillThere)
{
    std::size_t editsSeen = 0;
    // The count is taken inside the handler, because by the time the restore returns the edits are
    // gone. A signal sent too late would give 0.
    QObject::connect(&view->viewState(), &MainViewState::aboutToRestoreFreshState,
                     [&] { editsSeen = view->viewState().draftsState().savedDraftSnapshotEditsByID.size(); });
    // The spies are set up after SetUp has written the dirty states, so they count the restore's
    // own signals and nothing earlier.
    QSignalSpy modeChanges(view.get(), &ContentView::mainScreenModeChanged);
    QSignalSpy shellChanges(&view->viewState(), &MainViewState::shellStateChanged);
    QSignalSpy draftChanges(&view->viewState(), &MainViewState::draftsStateChanged);
    QSignalSpy operationChanges(&view->viewState(), &MainViewState::operationsStateChanged);

    view->restoreMainScreenToFreshState(std::nullopt, false, false);

    // The dirty drafts state holds exactly one edit, so 1 means that the handler saw it intact.
    EXPECT_EQ(editsSeen, 1u);
    EXPECT_TRUE(view->viewState().draftsState().savedDraftSnapshotEditsByID.empty());
    // One step: each value is announced once, from the old state to the fresh one.
    EXPECT_EQ(modeChanges.count(), 1);
    EXPECT_EQ(shellChanges.count(), 1);
    // Dozens of drafts fields change in the restore, yet a single signal is expected. Listeners
    // therefore never see a state that is half dirty and half fresh.
    EXPECT_EQ(draftChanges.count(), 1);
    EXPECT_EQ(operationChanges.count(), 1);
}

// Clearing the run workspace for a new run leaves the saved and published
// draft state, the run setup form and the screen as they were.
TEST_F(ContentViewFreshStateTest, ClearingTheRunWorkspaceKeepsDraftsFormAndScreen)
{
    // A narrower clean-up than the restore and with no arguments: it takes no screen mode and
    // closes no profile or utility sheets by flag. The first group of checks lists what it must
    // not touch, the second what it must clear.
    view->clearTransientRunWorkspaceViewState();

    const ShellViewState& s = view->viewState().shellState();
    const DraftsViewState& d = view->viewState().draftsState();
    const DraftOperationsViewState& o = view->viewState().operationsState();
    EXPECT_EQ(s.mainScreenMode, dirtyShell.mainScreenMode);
    EXPECT_EQ(s.runSetupFieldValuesByName, dirtyShell.runSetupFieldValuesByName);
    // The drop target of a saved draft is kept here, although the full restore makes the same
    // field fresh.
    EXPECT_EQ(s.savedDraftPhotoDropTargetDraftID, dirtyShell.savedDraftPhotoDropTargetDraftID);
    EXPECT_EQ(d.savedDraftSnapshotEditsByID, dirtyDrafts.savedDraftSnapshotEditsByID);
    EXPECT_EQ(d.selectedSavedDraftID, dirtyDrafts.selectedSavedDraftID);
    // Uploads of saved drafts are kept, while those of post-run drafts are cleared further down:
    // the line runs between the two kinds of draft, even within one state struct.
    EXPECT_EQ(o.uploadingSavedDraftIDs, dirtyOperations.uploadingSavedDraftIDs);
    EXPECT_EQ(view->runSetupInstructionsBuffer()->text(), "Mention the box");
    // The drag state is cleared in part: a saved draft's image stays under the pointer while the
    // dragged run row is let go. Replacing the whole drag state would fail here.
    EXPECT_TRUE(view->dragState()->draggedSavedDraftImageContext.has_value());

    EXPECT_FALSE(d.isPostRunCollapseMode);
    // Entry number is the order that a new run's list starts in.
    EXPECT_EQ(d.fastIDSortField, FastIDSortField::entryNumber);
    // The cache is read through a dereference, so clearing has to leave an empty list behind and
    // not nothing at all.
    EXPECT_TRUE(d.postRunListingEntriesCache->empty());
    // These provider choices are cleared although the saved drafts' edits and selection stay.
    EXPECT_TRUE(d.draftEditorLLMProvidersByID.empty());
    EXPECT_TRUE(o.uploadingPostRunDraftRowIDs.empty());
    EXPECT_FALSE(o.isPublishingSelectedDrafts);
    // An open question about starting a run refers to the workspace that has just been cleared, so
    // it must not stay on screen.
    EXPECT_FALSE(s.showingGeneralRunConfirmation);
    EXPECT_FALSE(view->dragState()->draggedRowID.has_value());
}

#undef FRESH
#undef KEPT

} // namespace
} // namespace quendral
