/*
 * Tests what happens to the editor's buffers after a save attempt, a discard or a restore. Each
 * function takes a state and returns the next one together with flags for the caller, so the same
 * busyState() can be the input of every case. Expected states are built from that input by small
 * changes and compared whole. Success drops the draft's edits, failure keeps them, and the entries
 * of the other draft must come through untouched.
 */
#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditLifecycleCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Lifecycle = SavedDraftEditLifecycleCoordinator;
using Origin = SavedDraftSaveOrigin;
using Outcome = SavedDraftEditPersistenceOutcome;

const Uuid draftID = *Uuid::parse("00000000-0000-4000-8000-0000000000D1");
const Uuid otherDraftID = *Uuid::parse("00000000-0000-4000-8000-0000000000D2");
const Uuid photoA = *Uuid::parse("00000000-0000-4000-8000-0000000000AA");

// Both drafts get the same entries, so comparing whole states catches an entry wrongly kept for
// draftID as well as one wrongly dropped for otherDraftID.
SavedDraftEditLifecycleState busyState()
{
    SavedDraftEditLifecycleState state;
    for (const auto& id : {draftID, otherDraftID}) {
        state.snapshotEditsByDraftID[id].title = "Edited";
        state.imageEditsByDraftID[id] = {SavedDraftImage(photoA, "a.jpg", "A.jpg")};
        state.legacyShippingDetailsEditsByDraftID[id].shippingType = "Flat";
        state.stagedImportedFilenamesByDraftID[id] = {"C.jpg"};
        state.autosavePhaseByDraftID[id] = SavedDraftAutosavePhase::saving();
        state.draftUploadStatusByDraftID[id] = "Draft saved. Ready to list on eBay.";
    }
    return state;
}

/// The draft's entries in the first five maps gone, everything else as in busyState().
SavedDraftEditLifecycleState withoutDraftEdits(SavedDraftEditLifecycleState state)
{
    // The upload status is not erased here because it outlives the edits: a save without a message
    // leaves the old line standing, and a manual save or a restore overwrites it.
    state.snapshotEditsByDraftID.erase(draftID);
    state.imageEditsByDraftID.erase(draftID);
    state.legacyShippingDetailsEditsByDraftID.erase(draftID);
    state.stagedImportedFilenamesByDraftID.erase(draftID);
    state.autosavePhaseByDraftID.erase(draftID);
    return state;
}

TEST(SavedDraftEditLifecycleCoordinatorTest, ApplyingEachOutcomeForEachOrigin)
{
    const auto before = busyState();
    auto savedManually = withoutDraftEdits(before);
    savedManually.draftUploadStatusByDraftID[draftID] = "Draft saved. Not ready for eBay (1 issue).";
    // After a failed autosave the edits must survive, so this state differs from the input in the
    // phase alone.
    auto autosaveFailed = before;
    autosaveFailed.autosavePhaseByDraftID[draftID] = SavedDraftAutosavePhase::failed("Disk full");
    auto autosaveFailedWithoutMessage = before;
    autosaveFailedWithoutMessage.autosavePhaseByDraftID[draftID] = SavedDraftAutosavePhase::failed(
        "Autosave failed. Changes are not yet saved.");
    auto autosaveUnchanged = before;
    // An autosave that found no changes ends its saving phase but leaves the buffers in place;
    // compare a successful save, which erases them.
    autosaveUnchanged.autosavePhaseByDraftID.erase(draftID);

    struct Case {
        const char* name;
        Origin origin;
        Outcome outcome;
        SavedDraftEditLifecycleState expected;
        bool didSave;
        bool clearsDropdown;
    };
    // The origin decides who may touch the phase. A failed autosave turns it into a failure, while
    // a failed manual or publish preparation save returns the input as it was, with the seeded
    // saving phase still in it. The dropdown is closed after a successful manual save, not after a
    // silent one, so an autosave does not shut a list the user has open.
    const std::vector<Case> cases{
        {"manual saved", Origin::manual, Outcome::saved("Draft saved. Not ready for eBay (1 issue)."), savedManually,
         true, true},
        {"autosave saved", Origin::autosave, Outcome::saved(std::nullopt), withoutDraftEdits(before), true, false},
        {"publish preparation saved", Origin::publishPreparation, Outcome::saved(std::nullopt),
         withoutDraftEdits(before), true, false},
        {"autosave failed", Origin::autosave, Outcome::failed("Disk full"), autosaveFailed, false, false},
        {"autosave failed without a message", Origin::autosave, Outcome::failed(std::nullopt),
         autosaveFailedWithoutMessage, false, false},
        {"manual failed", Origin::manual, Outcome::failed(std::nullopt), before, false, false},
        {"publish preparation failed", Origin::publishPreparation, Outcome::failed(std::nullopt), before, false, false},
        {"autosave without changes", Origin::autosave, Outcome::noChanges(), autosaveUnchanged, false, false},
        {"manual without changes", Origin::manual, Outcome::noChanges(), before, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the same input, so the rows do not depend on their order.
        const auto result = Lifecycle::applyPersistOutcome(
            {.draftID = draftID, .origin = c.origin, .outcome = c.outcome}, before);
        EXPECT_EQ(result.nextState, c.expected);
        EXPECT_EQ(result.didSave, c.didSave);
        EXPECT_EQ(result.shouldClearExpandedDropdown, c.clearsDropdown);
    }
}

TEST(SavedDraftEditLifecycleCoordinatorTest, DiscardAndRestore)
{
    const auto before = busyState();
    const auto discarded = Lifecycle::discardEdits(draftID, before);
    // A discard erases the same entries as a silent save and keeps the old status line, but it
    // also asks for the dropdown to be closed.
    EXPECT_EQ(discarded.nextState, withoutDraftEdits(before));
    EXPECT_TRUE(discarded.shouldClearExpandedDropdown);

    const auto restored = Lifecycle::applyRestore(draftID, Lifecycle::RestoreAnswer::restored, before);
    // A restore throws away the edits too, since they belonged to the version being replaced, and
    // puts its own line in the status.
    auto expected = withoutDraftEdits(before);
    expected.draftUploadStatusByDraftID[draftID] = "Previous saved version restored.";
    EXPECT_EQ(restored.nextState, expected);
    EXPECT_TRUE(restored.didRestore);
    EXPECT_TRUE(restored.shouldClearExpandedDropdown);

    const auto failed = Lifecycle::applyRestore(draftID, Lifecycle::RestoreAnswer::failed, before);
    // When the restore fails, nothing was replaced, so the edits and the status must stay exactly
    // as they were.
    EXPECT_EQ(failed.nextState, before);
    EXPECT_FALSE(failed.didRestore);
    EXPECT_FALSE(failed.shouldClearExpandedDropdown);
}

} // namespace
} // namespace quendral
