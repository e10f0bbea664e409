/*
 * Tests the step that compares a draft's working values with its stored ones and sends a
 * difference to the store, then the hand-over of its outcome to the lifecycle coordinator.
 * FakeEditor plays both the view and the store: its callbacks read its buffers and its stored
 * draft, and it logs the calls that reach the store. Data runs from the buffers through persist to
 * an outcome, and from there through applyPersistOutcome to a next state. Persist must come first,
 * because the second step needs its outcome.
 */
#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditPersistenceCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditLifecycleCoordinator.h"

namespace quendral {
namespace {

namespace Persistence = SavedDraftEditPersistenceCoordinator;
namespace Lifecycle = SavedDraftEditLifecycleCoordinator;
using Origin = SavedDraftSaveOrigin;
using Outcome = SavedDraftEditPersistenceOutcome;

const Uuid draftID = *Uuid::parse("00000000-0000-4000-8000-0000000000D1");
const Uuid photoA = *Uuid::parse("00000000-0000-4000-8000-0000000000AA");
const Uuid photoB = *Uuid::parse("00000000-0000-4000-8000-0000000000BB");

/// The view's buffers over a store holding one draft; the store's answers and
/// the calls it received are recorded.
struct FakeEditor {
    // The fake never writes to this draft, not even when it answers that an update was saved, so
    // the tests look at outcomes and logged calls instead.
    SavedListingDraft stored;
    SavedDraftEditLifecycleState edits;
    // Success is the default; a test that wants another answer must set it before it calls
    // persist.
    SavedDraftUpdateResult storeAnswer = SavedDraftUpdateResult::saved();
    /// What the store's message property happens to hold from earlier work.
    std::string olderStoreMessage = "Failed to delete draft: permission denied";
    // Entries are kept in call order. A manual save that goes through logs two, the update and
    // then the readiness question.
    std::vector<std::string> calls;
    // Number of issues the readiness answer will list; 0 stands for a draft that is ready.
    std::size_t readinessIssues = 0;

    FakeEditor()
    {
        // The two photos have a fixed order, a before b, which the reordering case relies on.
        stored.id = draftID;
        stored.editorSnapshot.title = "Brass Lamp";
        stored.images = {SavedDraftImage(photoA, "a.jpg", "A.jpg"), SavedDraftImage(photoB, "b.jpg", "B.jpg")};
    }

    // The callbacks capture this, so they must not outlive the FakeEditor. They read its fields
    // when called, not when built, so later changes to the buffers or to storeAnswer still count.
    // The designated initialisers have to follow the order in which Dependencies declares its
    // members.
    Persistence::Dependencies dependencies()
    {
        return {
            .persistedSnapshot = [this](const Uuid&, const ListingEditorSnapshot&) { return stored.editorSnapshot; },
            .workingSnapshot =
                [this](const Uuid& id, const ListingEditorSnapshot&) {
                    // No entry means no edit, so the working value falls back to the stored one
                    // and the two compare equal.
                    const auto edit = edits.snapshotEditsByDraftID.find(id);
                    return edit == edits.snapshotEditsByDraftID.end() ? stored.editorSnapshot : edit->second;
                },
            .workingImages =
                [this](const Uuid& id, const std::vector<SavedDraftImage>&) {
                    const auto edit = edits.imageEditsByDraftID.find(id);
                    return edit == edits.imageEditsByDraftID.end() ? stored.images : edit->second;
                },
            .persistedImages = [this](const Uuid&, const std::vector<SavedDraftImage>&) { return stored.images; },
            .persistedLegacyShippingDetails =
                [this](const Uuid&, const std::optional<TradingShippingDetailsSnapshot>&) {
                    return stored.legacyShippingDetails;
                },
            .workingLegacyShippingDetails =
                [this](const Uuid& id, const std::optional<TradingShippingDetailsSnapshot>&) {
                    // A missing entry yields the stored optional, which may be empty. An entry
                    // that exists yields a filled optional even if its fields are all defaults, so
                    // blank details count as a change against a draft that has none.
                    const auto edit = edits.legacyShippingDetailsEditsByDraftID.find(id);
                    return edit == edits.legacyShippingDetailsEditsByDraftID.end() ? stored.legacyShippingDetails
                                                                                   : std::optional(edit->second);
                },
            .updateSavedDraft =
                [this](const Uuid&, const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>&,
                       const std::optional<TradingShippingDetailsSnapshot>&) {
                    // The title goes into the log entry, so the log shows which snapshot was sent.
                    calls.push_back("update " + snapshot.title);
                    return storeAnswer;
                },
            .savedDraftListingReadiness =
                [this](const Uuid&, const ListingEditorSnapshot&, const std::vector<SavedDraftImage>&,
                       const std::optional<TradingShippingDetailsSnapshot>&) {
                    calls.push_back("readiness");
                    return SavedDraftListingReadiness{std::vector<std::string>(readinessIssues, "Add a price.")};
                },
        };
    }

    /// The view's save routine: persist, then apply the outcome to the buffers.
    SavedDraftEditSaveApplicationResult save(Origin origin)
    {
        // The origin is passed to both steps: persist uses it to decide on a message, and the
        // second step to decide on the phase, the status and the dropdown. The editor's own
        // buffers are not updated, so callers have to read nextState.
        const auto persisted = Persistence::persist({.draftID = draftID, .origin = origin}, dependencies());
        return Lifecycle::applyPersistOutcome({.draftID = draftID, .origin = origin, .outcome = persisted.outcome},
                                              edits);
    }
};

// Copies the whole stored snapshot and changes the title alone, so nothing else can cause the
// difference a test sees.
ListingEditorSnapshot retitled(const SavedListingDraft& draft, std::string title)
{
    auto snapshot = draft.editorSnapshot;
    snapshot.title = std::move(title);
    return snapshot;
}

TEST(SavedDraftEditPersistenceCoordinatorTest, OnlyADifferenceReachesTheStore)
{
    struct Case {
        const char* name;
        std::function<void(FakeEditor&)> edit;
        bool differs;
    };
    const std::vector<Case> cases{
        {"no buffers", [](FakeEditor&) {}, false},
        {"buffers equal to the stored draft",
         [](FakeEditor& e) {
             // These buffers exist but hold equal values. They must not count as a change: the
             // comparison is by value, not by the presence of an entry.
             e.edits.snapshotEditsByDraftID[draftID] = e.stored.editorSnapshot;
             e.edits.imageEditsByDraftID[draftID] = e.stored.images;
         },
         false},
        {"a new title", [](FakeEditor& e) { e.edits.snapshotEditsByDraftID[draftID] = retitled(e.stored, "Lamp"); },
         true},
        {"photos in a new order",
         [](FakeEditor& e) {
             // The same two photos swapped. The order of the list is part of the draft, so this
             // has to be saved.
             e.edits.imageEditsByDraftID[draftID] = {e.stored.images[1], e.stored.images[0]};
         },
         true},
        {"one photo turned",
         [](FakeEditor& e) {
             // A copy is turned, leaving the stored photos at their old rotation; editing them in
             // place would make both sides equal again.
             auto images = e.stored.images;
             images[0].rotationDegrees = 90;
             e.edits.imageEditsByDraftID[draftID] = images;
         },
         true},
        {"shipping details where the draft has none",
         [](FakeEditor& e) { e.edits.legacyShippingDetailsEditsByDraftID[draftID] = {}; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh editor for each row keeps buffers and logged calls from leaking into the next
        // one.
        FakeEditor editor;
        c.edit(editor);
        const auto result = Persistence::persist({.draftID = draftID, .origin = Origin::manual}, editor.dependencies());
        if (c.differs) {
            EXPECT_EQ(result.outcome, Outcome::saved("Draft saved. Ready to list on eBay."));
            // One call for the update and one for the readiness behind the message.
            EXPECT_EQ(editor.calls.size(), 2u);
        } else {
            EXPECT_EQ(result.outcome, Outcome::noChanges());
            // Without a difference not even the readiness is asked for, so an idle save costs the
            // store nothing.
            EXPECT_TRUE(editor.calls.empty());
        }
    }
}

TEST(SavedDraftEditPersistenceCoordinatorTest, TheWorkingValuesComeBackWhateverTheOutcome)
{
    FakeEditor editor;
    editor.edits.snapshotEditsByDraftID[draftID] = retitled(editor.stored, "Lamp");
    editor.edits.legacyShippingDetailsEditsByDraftID[draftID].shippingType = "Flat";
    // The store gives a reason, but the outcome of this manual save carries no message; compare
    // the autosave test below, where the text is passed on.
    editor.storeAnswer = SavedDraftUpdateResult::failed("Failed to save draft changes: disk full");
    const auto result = Persistence::persist({.draftID = draftID, .origin = Origin::manual}, editor.dependencies());
    EXPECT_EQ(result.outcome, Outcome::failed(std::nullopt));
    EXPECT_EQ(result.workingSnapshot.title, "Lamp");
    // The photos were not edited, so the stored list comes back as the working one.
    EXPECT_EQ(result.workingImages, editor.stored.images);
    // Guards the arrow access on the next line.
    ASSERT_TRUE(result.workingLegacyShippingDetails);
    EXPECT_EQ(result.workingLegacyShippingDetails->shippingType, "Flat");
}

TEST(SavedDraftEditPersistenceCoordinatorTest, OnlyAManualSaveWordsTheReadiness)
{
    struct Case {
        Origin origin;
        std::size_t issues;
        std::optional<std::string> message;
    };
    // The message counts the issues, with the singular for exactly 1. For the other two origins it
    // is empty even with 3 issues, and the update is then the one call logged.
    const std::vector<Case> cases{
        {Origin::manual, 0, "Draft saved. Ready to list on eBay."},
        {Origin::manual, 1, "Draft saved. Not ready for eBay (1 issue)."},
        {Origin::manual, 3, "Draft saved. Not ready for eBay (3 issues)."},
        {Origin::autosave, 3, std::nullopt},
        {Origin::publishPreparation, 3, std::nullopt},
    };
    for (const auto& c : cases) {
        FakeEditor editor;
        editor.readinessIssues = c.issues;
        editor.edits.snapshotEditsByDraftID[draftID] = retitled(editor.stored, "Lamp");
        const auto result = Persistence::persist({.draftID = draftID, .origin = c.origin}, editor.dependencies());
        EXPECT_EQ(result.outcome, Outcome::saved(c.message));
        EXPECT_EQ(editor.calls.size(), c.message ? 2u : 1u) << "readiness is asked for manual saves only";
    }
}

// A failed autosave once showed whatever message the store held from earlier work.
TEST(SavedDraftEditPersistenceCoordinatorTest, AFailedAutosaveShowsThisCallsOwnMessage)
{
    struct Case {
        std::string storeMessage;
        std::string shown;
    };
    // The text is trimmed on its way to the phase. " \n " trims to nothing and is treated like "",
    // so both give the general sentence rather than a blank failure.
    const std::vector<Case> cases{
        {"  Failed to save draft changes: disk full\n", "Failed to save draft changes: disk full"},
        {" \n ", "Autosave failed. Changes are not yet saved."},
        {"", "Autosave failed. Changes are not yet saved."},
    };
    for (const auto& c : cases) {
        FakeEditor editor;
        editor.edits.snapshotEditsByDraftID[draftID] = retitled(editor.stored, "Lamp");
        // Starting from saving shows that the failure phase was written by this outcome and was
        // not there before.
        editor.edits.autosavePhaseByDraftID[draftID] = SavedDraftAutosavePhase::saving();
        editor.storeAnswer = SavedDraftUpdateResult::failed(c.storeMessage);

        const auto applied = editor.save(Origin::autosave);
        EXPECT_FALSE(applied.didSave);
        // at() throws if the entry is gone, so an outcome that erased the phase would fail the
        // test too.
        EXPECT_EQ(applied.nextState.autosavePhaseByDraftID.at(draftID), SavedDraftAutosavePhase::failed(c.shown));
        EXPECT_EQ(applied.nextState.snapshotEditsByDraftID.at(draftID).title, "Lamp") << "the edits stay";
    }
}

// A store that found nothing to change once it applied the seller's
// marketplace used to be read as an autosave failure.
TEST(SavedDraftEditPersistenceCoordinatorTest, AStoreThatFindsNothingToChangeCountsAsSaved)
{
    for (const auto origin : {Origin::autosave, Origin::manual, Origin::publishPreparation}) {
        FakeEditor editor;
        // The trailing blank makes the buffer differ from the stored "Brass Lamp", which gets it
        // past the comparison and as far as the store. Equal buffers would end as noChanges and
        // never reach the unchanged answer.
        editor.edits.snapshotEditsByDraftID[draftID] = retitled(editor.stored, "Brass Lamp ");
        editor.edits.stagedImportedFilenamesByDraftID[draftID] = {"C.jpg"};
        editor.edits.autosavePhaseByDraftID[draftID] = SavedDraftAutosavePhase::saving();
        editor.storeAnswer = SavedDraftUpdateResult::unchanged();

        const auto applied = editor.save(origin);
        EXPECT_TRUE(applied.didSave);
        // The editor held entries for this draft alone, so once its edits are dropped the maps are
        // empty.
        EXPECT_TRUE(applied.nextState.snapshotEditsByDraftID.empty());
        EXPECT_TRUE(applied.nextState.stagedImportedFilenamesByDraftID.empty());
        EXPECT_TRUE(applied.nextState.autosavePhaseByDraftID.empty()) << "not \"Autosave failed\"";
        // All three origins clear the buffers, but the status line is written for the manual save
        // alone; a silent save leaves no trace there.
        if (origin == Origin::manual) {
            EXPECT_EQ(applied.nextState.draftUploadStatusByDraftID.at(draftID), "Draft saved. Ready to list on eBay.");
        } else {
            EXPECT_TRUE(applied.nextState.draftUploadStatusByDraftID.empty());
        }
    }
}

} // namespace
} // namespace quendral
