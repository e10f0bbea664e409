// The autosave over the real store and the main view's buffers, on timers
// whose time the test moves: when it writes, what the badge says, what a
// failed write leaves, and the saves before a reset or a workspace switch.

#include "QuendralMornex/DraftWorkingCopies/SavedDraftAutosave.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftEditingTestFixture.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditStatusCoordinator.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

struct SavedDraftAutosaveTest : ::testing::Test, test_support::DraftEditingTestFixture {
    SavedListingDraft lamp = makeSavedDraft("Brass desk lamp");
    SavedListingDraft radio = makeSavedDraft("Tube radio");

    SavedDraftAutosaveTest() { open({lamp, radio}); }

    std::string savedBadge(const Uuid& id)
    {
        return "Saved " +
               SavedDraftEditStatusCoordinator::autosaveBadgeConfiguration({.draft = stored(id)}).text.substr(6);
    }
};

TEST_F(SavedDraftAutosaveTest, EditsHalfASecondApartForFiveSecondsWriteOnceAfterTheLast)
{
    for (int edit = 0; edit <= 10; ++edit) {
        typeTitle(lamp.id, "Brass desk lamp, edit " + std::to_string(edit));
        EXPECT_EQ(badge(lamp.id), "Autosave queued");
        timers->advance(500ms);
        settle();
        EXPECT_EQ(*savedDraftWrites, 0) << "after edit " << edit;
    }
    timers->advance(699ms);
    settle();
    EXPECT_EQ(*savedDraftWrites, 0);
    timers->advance(1ms);
    settle();
    EXPECT_EQ(*savedDraftWrites, 1);

    EXPECT_EQ(stored(lamp.id).editorSnapshot.title, "Brass desk lamp, edit 10");
    EXPECT_EQ(stored(lamp.id).versionHistory.size(), 1U);
    EXPECT_EQ(draftsOnDisk().size(), 2U);
    EXPECT_FALSE(copies().hasPendingSavedDraftChanges(lamp.id));
    EXPECT_FALSE(view->viewState().draftsState().savedDraftSnapshotEditsByID.contains(lamp.id));
    EXPECT_EQ(autosave().phase(lamp.id), std::nullopt);
    EXPECT_EQ(badge(lamp.id).rfind("Saved ", 0), 0U) << badge(lamp.id);
    // Nothing left to fire.
    timers->advance(10s);
    settle();
    EXPECT_EQ(*savedDraftWrites, 1);
}

TEST_F(SavedDraftAutosaveTest, AKeyAndTheAutosaveItQueuesAreAnnouncedTogether)
{
    typeTitle(lamp.id, "Brass desk lamp, edited");
    // About twenty views follow the drafts state: each key tells them once, with the edit and its queued autosave.
    std::vector<DraftsViewState> previous;
    QObject::connect(&view->viewState(), &MainViewState::draftsStateChanged,
                     [&](const DraftsViewState& before) { previous.push_back(before); });
    const auto tasksBefore = view->viewState().draftsState().savedDraftAutosaveTasksByID;
    typeTitle(lamp.id, "Brass desk lamp, edited again");
    ASSERT_EQ(previous.size(), 1U);
    EXPECT_EQ(previous.front().savedDraftSnapshotEditsByID.at(lamp.id).title, "Brass desk lamp, edited");
    EXPECT_EQ(previous.front().savedDraftAutosaveTasksByID, tasksBefore);
    EXPECT_NE(view->viewState().draftsState().savedDraftAutosaveTasksByID, tasksBefore) << "the wait restarted";
    EXPECT_EQ(badge(lamp.id), "Autosave queued");
}

TEST_F(SavedDraftAutosaveTest, AChangeTakenBackWithinTheDelayWritesNothing)
{
    typeTitle(lamp.id, "Brass lamp");
    EXPECT_TRUE(copies().hasPendingSavedDraftChanges(lamp.id));
    timers->advance(600ms);
    typeTitle(lamp.id, "Brass desk lamp");
    EXPECT_FALSE(view->viewState().draftsState().savedDraftSnapshotEditsByID.contains(lamp.id));
    EXPECT_FALSE(copies().hasPendingSavedDraftChanges(lamp.id));
    EXPECT_EQ(autosave().phase(lamp.id), std::nullopt);
    EXPECT_EQ(badge(lamp.id), savedBadge(lamp.id));

    timers->advance(5s);
    settle();
    EXPECT_EQ(*savedDraftWrites, 0);
    EXPECT_TRUE(stored(lamp.id).versionHistory.empty());
}

TEST_F(SavedDraftAutosaveTest, AFailedWriteKeepsTheEditAndShowsAutosaveFailedUntilTheNextEdit)
{
    *failWrites = true;
    typeTitle(lamp.id, "Brass desk lamp with green shade");
    timers->advance(1200ms);
    settle();

    // The store took the draft back; the edit is the working copy again.
    EXPECT_EQ(stored(lamp.id).editorSnapshot.title, "Brass desk lamp");
    EXPECT_EQ(copies().savedDraftSnapshot(lamp.id, lamp.editorSnapshot).title, "Brass desk lamp with green shade");
    EXPECT_TRUE(copies().hasPendingSavedDraftChanges(lamp.id));
    EXPECT_EQ(badge(lamp.id), "Autosave failed");
    const auto phase = autosave().phase(lamp.id);
    ASSERT_TRUE(phase);
    EXPECT_EQ(phase->message, "Failed to save draft changes: The disk is full.");
    EXPECT_EQ(store().lastErrorMessage(), "Failed to save draft changes: The disk is full.");

    // No retry on its own.
    timers->advance(10s);
    settle();
    EXPECT_EQ(badge(lamp.id), "Autosave failed");

    *failWrites = false;
    typeTitle(lamp.id, "Brass desk lamp with green glass shade");
    EXPECT_EQ(badge(lamp.id), "Autosave queued");
    timers->advance(1200ms);
    settle();
    EXPECT_EQ(*savedDraftWrites, 1);
    EXPECT_EQ(draftsOnDisk().front().editorSnapshot.title, "Brass desk lamp with green glass shade");
    EXPECT_EQ(autosave().phase(lamp.id), std::nullopt);
}

TEST_F(SavedDraftAutosaveTest, ASaveSaysSavedOnlyOnceTheDiskHoldsIt)
{
    typeTitle(lamp.id, "Brass lamp, on its way");
    timers->advance(1200ms);
    EXPECT_EQ(stored(lamp.id).editorSnapshot.title, "Brass lamp, on its way") << "the store holds it at once";
    EXPECT_EQ(badge(lamp.id), "Autosaving...") << "not saved before the disk holds it";
    settle();
    EXPECT_EQ(autosave().phase(lamp.id), std::nullopt);
    EXPECT_EQ(badge(lamp.id), savedBadge(lamp.id));

    // An edit made while the write is on its way queues its own autosave, which the write's end leaves alone.
    typeTitle(lamp.id, "Brass lamp, second");
    timers->advance(1200ms);
    typeTitle(lamp.id, "Brass lamp, third");
    settle();
    EXPECT_EQ(badge(lamp.id), "Autosave queued");
    timers->advance(1200ms);
    settle();
    EXPECT_EQ(badge(lamp.id), savedBadge(lamp.id));

    // The seller's own save words its status line once the disk holds it.
    const auto status = [&]() -> std::optional<std::string> {
        const auto& statuses = view->viewState().operationsState().draftUploadStatusByDraftID;
        const auto found = statuses.find(radio.id);
        return found == statuses.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    typeTitle(radio.id, "Tube radio, saved by hand");
    EXPECT_TRUE(
        autosave().saveSavedDraftEdits(radio.id, radio.editorSnapshot, radio.images, SavedDraftSaveOrigin::manual));
    EXPECT_EQ(status(), std::nullopt);
    settle();
    ASSERT_TRUE(status());
    EXPECT_TRUE(status()->starts_with("Draft saved.")) << *status();
}

TEST_F(SavedDraftAutosaveTest, EachDraftKeepsItsOwnTimer)
{
    typeTitle(lamp.id, "Lamp one");
    timers->advance(700ms);
    typeTitle(radio.id, "Radio one");
    timers->advance(500ms);
    settle();
    EXPECT_EQ(stored(lamp.id).editorSnapshot.title, "Lamp one");
    EXPECT_EQ(stored(radio.id).editorSnapshot.title, "Tube radio");
    EXPECT_EQ(badge(radio.id), "Autosave queued");
    timers->advance(700ms);
    settle();
    EXPECT_EQ(stored(radio.id).editorSnapshot.title, "Radio one");
}

TEST_F(SavedDraftAutosaveTest, ADraftDeletedWhileItsAutosaveWaitsIsNotWritten)
{
    typeTitle(lamp.id, "Gone soon");
    store().drafts()->deleteSavedDrafts({lamp.id});
    settle();
    const int writesAfterDelete = *savedDraftWrites;
    timers->advance(2s);
    settle();
    EXPECT_EQ(*savedDraftWrites, writesAfterDelete);
    EXPECT_EQ(autosave().phase(lamp.id), std::nullopt);
}

TEST_F(SavedDraftAutosaveTest, APublishPreparationSaveWithdrawsTheQueuedAutosave)
{
    typeTitle(lamp.id, "Ready to list");
    EXPECT_TRUE(autosave().saveSavedDraftEdits(lamp.id, lamp.editorSnapshot, lamp.images,
                                               SavedDraftSaveOrigin::publishPreparation));
    EXPECT_EQ(autosave().phase(lamp.id), std::nullopt);
    EXPECT_FALSE(timers->isRunning(lamp.id));
    timers->advance(2s);
    settle();
    EXPECT_EQ(*savedDraftWrites, 1);

    // With nothing to save it still clears a failure shown before.
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.savedDraftAutosavePhaseByID.insert_or_assign(lamp.id, SavedDraftAutosavePhase::failed("Disk"));
    });
    EXPECT_FALSE(autosave().saveSavedDraftEdits(lamp.id, lamp.editorSnapshot, lamp.images,
                                                SavedDraftSaveOrigin::publishPreparation));
    EXPECT_EQ(autosave().phase(lamp.id), std::nullopt);
}

TEST_F(SavedDraftAutosaveTest, CancellingEveryAutosaveAlsoClearsAFailureWithoutATimer)
{
    typeTitle(lamp.id, "Queued");
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.savedDraftAutosavePhaseByID.insert_or_assign(radio.id, SavedDraftAutosavePhase::failed("Disk"));
    });
    autosave().cancelAllSavedDraftAutosaves();
    EXPECT_TRUE(view->viewState().draftsState().savedDraftAutosavePhaseByID.empty());
    EXPECT_TRUE(view->viewState().draftsState().savedDraftAutosaveTaskTokensByID.empty());
    EXPECT_FALSE(timers->isRunning(lamp.id));
    timers->advance(2s);
    settle();
    EXPECT_EQ(*savedDraftWrites, 0);
}

// --- Pending edits are saved before the window resets or the workspace switches ----------

TEST_F(SavedDraftAutosaveTest, AResetSavesAnEditYoungerThanTheDelayAndOneAFailedAutosaveLeft)
{
    *failWrites = true;
    typeTitle(radio.id, "Radio after a failed autosave");
    timers->advance(1200ms);
    settle();
    ASSERT_EQ(badge(radio.id), "Autosave failed");
    *failWrites = false;

    typeTitle(lamp.id, "Lamp typed just now");
    timers->advance(300ms);
    view->restoreMainScreenToFreshState(std::nullopt, false, false);
    settle();

    EXPECT_EQ(stored(lamp.id).editorSnapshot.title, "Lamp typed just now");
    EXPECT_EQ(stored(radio.id).editorSnapshot.title, "Radio after a failed autosave");
    std::map<Uuid, std::string> onDisk;
    for (const auto& draft : draftsOnDisk()) onDisk[draft.id] = draft.editorSnapshot.title;
    EXPECT_EQ(onDisk[lamp.id], "Lamp typed just now");
    EXPECT_EQ(onDisk[radio.id], "Radio after a failed autosave");
    EXPECT_TRUE(view->viewState().draftsState().savedDraftSnapshotEditsByID.empty());
    timers->advance(5s);
    settle();
    EXPECT_EQ(stored(lamp.id).versionHistory.size(), 1U);
}

TEST_F(SavedDraftAutosaveTest, ASellerWorkspaceSwitchSavesPendingEditsIntoTheWorkspaceTheyWereMadeIn)
{
    const SellerWorkspaceID first(EbayEnvironment::production, "first_seller");
    const SellerWorkspaceID second(EbayEnvironment::production, "second_seller");
    SellerWorkspaceRegistry registry;
    registry.workspaces = {
        SellerWorkspaceSummary(first, "first", "INDIVIDUAL", "EBAY_US", true, {}, {}, std::nullopt),
        SellerWorkspaceSummary(second, "second", "INDIVIDUAL", "EBAY_US", true, {}, {}, std::nullopt)};
    store().commitSellerWorkspaceChange(registry);
    store().switchSellerWorkspace(first);
    store().drafts()->setSavedDrafts({lamp});
    store().drafts()->files().saveSavedDraftsToDisk({});
    settle();
    const std::filesystem::path firstDrafts = store().backings().draftsFilePath;

    typeTitle(lamp.id, "Lamp of the first seller");
    store().switchSellerWorkspace(second);
    settle();

    EXPECT_NE(store().backings().draftsFilePath, firstDrafts);
    const auto kept = DraftStorageCoordinator{.draftsFilePath = firstDrafts}.loadSavedDrafts();
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept.front().editorSnapshot.title, "Lamp of the first seller");
}

} // namespace
} // namespace quendral
