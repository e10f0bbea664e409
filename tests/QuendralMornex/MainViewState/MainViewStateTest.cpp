/*
 * Exercises MainViewState through its update functions and its signals. A change is made by a
 * callback that edits the state in place; afterwards the state compares old with new and announces
 * the values that differ, passing the previous value along. The cases cover the order of these
 * announcements, the hold that merges several drafts changes into one, and the functions that
 * clear part or nearly the whole of the state. The reset case takes its filled values from the
 * dirty state builders and compares complete states, so an unexpected leftover in any compared
 * member fails it.
 */
#include "QuendralMornex/MainViewState/MainViewState.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "QuendralMornex/MainViewState/DirtyViewStates.h"

namespace quendral {
namespace {

using test_support::dirtyDraftsState;
using test_support::dirtyOperationsState;
using test_support::dirtyShellState;

// One step over all three values announces each value that changed, once, in
// the order shell, drafts, operations, and the screen's own notification
// right after the shell's; a step that changes nothing announces nothing.
TEST(MainViewStateTest, AChangeOfAllThreeAnnouncesEachChangedValueOnceInOrder)
{
    MainViewState state;
    std::vector<std::string> announced;
    std::vector<ShellViewState> previousShells;
    // The receiver gets the value from before the change; the current one has to be read from the
    // state itself.
    QObject::connect(&state, &MainViewState::shellStateChanged, [&](const ShellViewState& previous) {
        previousShells.push_back(previous);
        announced.push_back("shell");
    });
    QObject::connect(&state, &MainViewState::mainScreenModeChanged, [&] { announced.push_back("mode"); });
    QObject::connect(&state, &MainViewState::draftsStateChanged, [&](const DraftsViewState& previous) {
        EXPECT_FALSE(previous.isPostRunCollapseMode);
        announced.push_back("drafts");
    });
    QObject::connect(&state, &MainViewState::operationsStateChanged,
                     [&](const DraftOperationsViewState&) { announced.push_back("operations"); });

    // The operations value is passed in but left alone, so it must be missing from the
    // announcements even though the step covers all three values.
    state.updateAllStates([](ShellViewState& s, DraftsViewState& d, DraftOperationsViewState&) {
        s.mainScreenMode = MainScreenMode::drafts;
        d.isPostRunCollapseMode = true;
    });
    EXPECT_EQ(announced, (std::vector<std::string>{"shell", "mode", "drafts"}));
    // Asserted because the next line reads element 0.
    ASSERT_EQ(previousShells.size(), 1u);
    EXPECT_EQ(previousShells[0].mainScreenMode, MainScreenMode::draftBuilder);

    announced.clear();
    // Assigning the value a member already has is no change: the mode is drafts from the step
    // above, and the logs sheet below is still closed.
    state.updateAllStates([](ShellViewState& s, DraftsViewState&, DraftOperationsViewState&) {
        s.mainScreenMode = MainScreenMode::drafts;
    });
    state.updateShellState([](ShellViewState& s) { s.showingLogsSheet = false; });
    EXPECT_TRUE(announced.empty());

    // A shell change that leaves the mode alone announces the shell without the mode notification.
    state.updateShellState([](ShellViewState& s) { s.showingLogsSheet = true; });
    EXPECT_EQ(announced, (std::vector<std::string>{"shell"}));
}

// Clearing the run workspace ends the collapse mode and forgets the row's
// transient values; removing a draft's transient state keeps other drafts'.
// A hold gathers every change of the drafts state made inside it, nested
// holds and a step over all three values among them, into one announcement
// at its end with the value from before it; what reads the state meanwhile
// sees it as changed so far; changes that cancel out announce nothing.
TEST(MainViewStateTest, AHoldAnnouncesTheDraftsStateOnceAtItsEndWithTheValueFromBeforeIt)
{
    MainViewState state;
    // Collects the value passed with each drafts announcement, so its size is the number of
    // announcements so far.
    std::vector<DraftsViewState> previous;
    QObject::connect(&state, &MainViewState::draftsStateChanged,
                     [&](const DraftsViewState& before) { previous.push_back(before); });
    int operations = 0;
    QObject::connect(&state, &MainViewState::operationsStateChanged,
                     [&](const DraftOperationsViewState&) { ++operations; });

    // Four things happen inside the hold: a plain change, a read, a nested hold and a step over
    // all three values. The drafts state changes three times, but only the end of the outer hold
    // may announce it.
    state.holdingDraftsStateAnnouncement([&] {
        state.updateDraftsState([](DraftsViewState& d) { d.isPostRunCollapseMode = true; });
        EXPECT_TRUE(state.draftsState().isPostRunCollapseMode);
        // The end of the inner hold must stay silent; otherwise previous would no longer be empty
        // at the check below.
        state.holdingDraftsStateAnnouncement(
            [&] { state.updateDraftsState([](DraftsViewState& d) { d.isHydratingPostRunDraftPool = true; }); });
        state.updateAllStates([](ShellViewState&, DraftsViewState& d, DraftOperationsViewState& o) {
            d.postRunDraftMassUpdateStatusMessage = "Updated";
            o.isSavingSelectedDrafts = true;
        });
        EXPECT_TRUE(previous.empty()) << "nothing is announced inside the hold";
        EXPECT_EQ(operations, 1) << "the other values are announced as ever";
    });
    ASSERT_EQ(previous.size(), 1U);
    // The value passed on is the one from before the first held change, here a fresh state, and
    // not the one from before the last change.
    EXPECT_EQ(previous.front(), DraftsViewState{});
    EXPECT_TRUE(state.draftsState().isPostRunCollapseMode);
    EXPECT_TRUE(state.draftsState().isHydratingPostRunDraftPool);
    EXPECT_EQ(state.draftsState().postRunDraftMassUpdateStatusMessage, std::optional<std::string>("Updated"));

    // The flag goes from true to false and back to true. Announcing is decided by comparing the
    // start and the end of the hold, not by whether an update was made.
    state.holdingDraftsStateAnnouncement([&] {
        state.updateDraftsState([](DraftsViewState& d) { d.isPostRunCollapseMode = false; });
        state.updateDraftsState([](DraftsViewState& d) { d.isPostRunCollapseMode = true; });
    });
    EXPECT_EQ(previous.size(), 1U) << "a hold that ends where it began announces nothing";

    // After the hold, each change is announced at once again.
    state.updateDraftsState([](DraftsViewState& d) { d.isHydratingPostRunDraftPool = false; });
    // One announcement from the first hold, none from the second and one from this single update
    // make 2.
    EXPECT_EQ(previous.size(), 2U);
}

// Two clearing functions with different reach: one resets the run workspace across the drafts and
// operations states, the other drops the entries of a single draft id.
TEST(MainViewStateTest, TheRunWorkspaceAndADraftsTransientStateClearOnlyWhatTheyOwn)
{
    MainViewState state;
    const Uuid kept = Uuid::random();
    const Uuid removed = Uuid::random();
    // Sets something to be cleared next to something that must survive: the logs sheet for the
    // workspace, and the kept draft's preview for the draft removal.
    state.updateAllStates([&](ShellViewState& s, DraftsViewState& d, DraftOperationsViewState& o) {
        d.isPostRunCollapseMode = true;
        s.showingLogsSheet = true;
        o.isSavingSelectedDrafts = true;
        d.selectedPreviewImageIDByDraftID[kept] = Uuid::random();
        d.selectedPreviewImageIDByDraftID[removed] = Uuid::random();
    });

    state.clearTransientRunWorkspace();
    EXPECT_FALSE(state.draftsState().isPostRunCollapseMode);
    EXPECT_FALSE(state.operationsState().isSavingSelectedDrafts);
    // An open sheet belongs to the shell and not to the run, so clearing the workspace leaves it
    // open.
    EXPECT_TRUE(state.shellState().showingLogsSheet);

    state.removeTransientDraftState(removed);
    EXPECT_EQ(state.draftsState().selectedPreviewImageIDByDraftID.count(removed), 0u);
    EXPECT_EQ(state.draftsState().selectedPreviewImageIDByDraftID.count(kept), 1u);
}

// A reset gives every member its fresh value except the keep-fields: the run
// setup's default legacy shipping, a reset under way, the sheets the caller
// leaves open, the saved drafts list's caches and the live listing edit
// session with its tasks. The tasks the fresh values drop are cancelled; a
// publish still running is neither cancelled nor forgotten.
TEST(MainViewStateTest, FreshValuesKeepOnlyTheKeepFields)
{
    // Runs each of the 2 x 2 x 2 x 2 = 16 combinations, since the conditions for keeping a value
    // are independent and could interfere with each other.
    for (const bool publishRunning : {false, true})
        for (const bool closeProfileSheet : {false, true})
            for (const bool closeUtilitySheets : {false, true})
                for (const std::optional<MainScreenMode> target :
                     {std::optional<MainScreenMode>{}, std::optional<MainScreenMode>{MainScreenMode::fastID}}) {
                    // The dirty values are built once per combination and kept, because their ids
                    // are random and the expectations below must be copied from the very values
                    // loaded into the state.
                    const ShellViewState shell = dirtyShellState();
                    const DraftsViewState drafts = dirtyDraftsState();
                    DraftOperationsViewState operations = dirtyOperationsState();
                    // Only the task is added. The publishing flag and the overlay are filled in
                    // either way, so without a task they have to be cleared despite saying that a
                    // publish is going on.
                    if (publishRunning) operations.draftPublishTask = ViewTaskHandle();

                    MainViewState state;
                    state.updateAllStates([&](ShellViewState& s, DraftsViewState& d, DraftOperationsViewState& o) {
                        s = shell;
                        d = drafts;
                        o = operations;
                    });
                    state.restoreFreshValues(target, closeProfileSheet, closeUtilitySheets);

                    // Expectations start from a fresh value and copy over just what may survive,
                    // so a member that is not named here is expected to be reset.
                    ShellViewState expectedShell{};
                    expectedShell.runSetupDraftDefaultLegacyShippingDetails =
                        shell.runSetupDraftDefaultLegacyShippingDetails;
                    expectedShell.isResettingWorkspace = shell.isResettingWorkspace;
                    if (!closeProfileSheet) expectedShell.showingProfileSheet = shell.showingProfileSheet;
                    // The selected usage report goes with the utility sheets: kept while they stay
                    // open, dropped when they are closed.
                    if (!closeUtilitySheets) {
                        expectedShell.showingEbayAccountDataSheet = shell.showingEbayAccountDataSheet;
                        expectedShell.showingLogsSheet = shell.showingLogsSheet;
                        expectedShell.showingResultsSheet = shell.showingResultsSheet;
                        expectedShell.selectedRunUsageReport = shell.selectedRunUsageReport;
                    }
                    // Without a target the screen returns to draftBuilder; with fastID as target
                    // it goes there. The runUsage mode of the dirty state is kept in neither case.
                    expectedShell.mainScreenMode = target.value_or(MainScreenMode::draftBuilder);

                    DraftsViewState expectedDrafts{};
                    // Only the two caches of the saved drafts list remain. Selections, search text
                    // and pending edits are expected to be gone.
                    expectedDrafts.filteredSavedDraftsCache = drafts.filteredSavedDraftsCache;
                    expectedDrafts.savedDraftReadinessByID = drafts.savedDraftReadinessByID;

                    DraftOperationsViewState expectedOperations{};
                    expectedOperations.sellerActiveListingEditSession = operations.sellerActiveListingEditSession;
                    expectedOperations.sellerActiveListingLegacyShippingDetailsEditsByID =
                        operations.sellerActiveListingLegacyShippingDetailsEditsByID;
                    expectedOperations.sellerActiveListingLegacyReturnPolicyEditsByID =
                        operations.sellerActiveListingLegacyReturnPolicyEditsByID;
                    expectedOperations.sellerActiveListingEditLoadTask = operations.sellerActiveListingEditLoadTask;
                    expectedOperations.sellerActiveListingEditPublishTask =
                        operations.sellerActiveListingEditPublishTask;
                    expectedOperations.sellerActiveListingEditEnrichmentTask =
                        operations.sellerActiveListingEditEnrichmentTask;
                    // A running publish keeps what it still works with: its flags, overlay,
                    // operation id, task and the uploading and queued ids. Status messages and
                    // failed rows are not in this list and are reset even then.
                    if (publishRunning) {
                        expectedOperations.isPublishingSelectedDrafts = operations.isPublishingSelectedDrafts;
                        expectedOperations.draftPublishOverlayContext = operations.draftPublishOverlayContext;
                        expectedOperations.activeDraftPublishOperationID = operations.activeDraftPublishOperationID;
                        expectedOperations.draftPublishTask = operations.draftPublishTask;
                        expectedOperations.draftPublishCancellationRequested =
                            operations.draftPublishCancellationRequested;
                        expectedOperations.uploadingSavedDraftIDs = operations.uploadingSavedDraftIDs;
                        expectedOperations.uploadingPostRunDraftRowIDs = operations.uploadingPostRunDraftRowIDs;
                        expectedOperations.queuedPostRunDraftPublishRowIDs = operations.queuedPostRunDraftPublishRowIDs;
                    }

                    // Labels a failure with the four conditions as digits in loop order; 1010
                    // means a running publish, the profile sheet left open, utility sheets closed
                    // and no target.
                    const std::string combination = std::to_string(publishRunning) + std::to_string(closeProfileSheet) +
                                                    std::to_string(closeUtilitySheets) +
                                                    std::to_string(target.has_value());
                    EXPECT_TRUE(state.shellState() == expectedShell) << combination;
                    EXPECT_TRUE(state.draftsState() == expectedDrafts) << combination;
                    EXPECT_TRUE(state.operationsState() == expectedOperations) << combination;

                    // The state dropped its own handles, but the local copies still show the
                    // cancellation, because a copied handle refers to the same token.
                    EXPECT_TRUE(drafts.postRunDraftPoolHydrationTask->token.isCancelled()) << combination;
                    EXPECT_TRUE(drafts.postRunListingEntriesRefreshTask->token.isCancelled()) << combination;
                    for (const auto& [draftID, task] : drafts.savedDraftAutosaveTasksByID)
                        EXPECT_TRUE(task.token.isCancelled()) << combination;
                    // The task exists only in this case, so the check also guards the dereference.
                    if (publishRunning) {
                        EXPECT_FALSE(operations.draftPublishTask->token.isCancelled()) << combination;
                    }
                    // The load task was carried over with the edit session, so cancelling it would
                    // leave the state holding a dead task.
                    EXPECT_FALSE(operations.sellerActiveListingEditLoadTask->token.isCancelled()) << combination;
                }
}

} // namespace
} // namespace quendral
