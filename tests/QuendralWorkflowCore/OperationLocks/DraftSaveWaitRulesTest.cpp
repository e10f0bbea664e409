#include "QuendralWorkflowCore/OperationLocks/DraftSaveWaitRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quendral {
namespace {

namespace Rules = DraftSaveWaitRules;

// What the seller reads where they pressed Cancel or asked the change: every save the wait saw,
// counted as it is (one row, several), in the workspace that holds them once
// the change has run, or gone with the workspace the change deleted.
TEST(DraftSaveWaitRulesTest, TheSentenceTellsEverySaveWhereTheChangeLeftIt)
{
    const Rules::Whereabouts sam{.workspace = "Sam"};
    const Rules::Whereabouts samDeleted{.workspace = "Sam", .deleted = true};
    struct Case {
        const char* name;
        Rules::Ended ended;
        Rules::Whereabouts where;
        std::optional<Rules::Told> told;
    };
    const std::vector<Case> cases = {
        {"one row canceled",
         {.cancelAsked = true, .stopped = 1, .stoppedRows = 1},
         sam,
         Rules::Told{"The save was canceled, so no draft was saved. The row stays in the Draft Queue of Sam.", true}},
        {"three rows canceled",
         {.cancelAsked = true, .stopped = 1, .stoppedRows = 3},
         sam,
         Rules::Told{"The save was canceled, so no draft was saved. The rows stay in the Draft Queue of Sam.", true}},
        {"canceled, the workspace deleted",
         {.cancelAsked = true, .stopped = 1, .stoppedRows = 1},
         samDeleted,
         Rules::Told{"The save was canceled, so no draft was saved. The row went with the seller workspace Sam "
                     "when it was deleted.",
                     true}},
        {"finished before the Cancel",
         {.cancelAsked = true, .savedDrafts = 1},
         sam,
         Rules::Told{"The save had already finished when Cancel was pressed: 1 draft is in the Saved Drafts of Sam, "
                     "and its row has left the Draft Queue.",
                     false}},
        {"finished, the workspace deleted",
         {.cancelAsked = true, .savedDrafts = 2},
         samDeleted,
         Rules::Told{"The save had already finished when Cancel was pressed: 2 drafts were saved in the seller "
                     "workspace Sam, and went with it when it was deleted.",
                     false, false, false, 2}},
        {"one finished, one canceled",
         {.cancelAsked = true, .stopped = 1, .stoppedRows = 1, .savedDrafts = 1},
         sam,
         Rules::Told{"The save had already finished when Cancel was pressed: 1 draft is in the Saved Drafts of Sam, "
                     "and its row has left the Draft Queue. The other save was canceled before it finished, so its "
                     "row stays in the Draft Queue of Sam.",
                     true}},
        {"one finished, two canceled",
         {.cancelAsked = true, .stopped = 2, .stoppedRows = 2, .savedDrafts = 1},
         sam,
         Rules::Told{"The save had already finished when Cancel was pressed: 1 draft is in the Saved Drafts of Sam, "
                     "and its row has left the Draft Queue. The other 2 saves were canceled before they finished, so "
                     "their rows stay in the Draft Queue of Sam.",
                     true}},
        {"one failed, one canceled",
         {.cancelAsked = true,
          .stopped = 1,
          .stoppedRows = 1,
          .failed = 1,
          .failedRows = 1,
          .failure = "Group 3: No space left on device"},
         sam,
         Rules::Told{"The save failed, so no draft was saved. The row stays in the Draft Queue of Sam. The other save "
                     "was canceled before it finished, so its row stays in the Draft Queue of Sam.\nGroup 3: "
                     "No space left on device",
                     true, true}},
        // A failure is told where the change was asked, Cancel or none: the change took the seller away from its row.
        {"failed, no Cancel",
         {.failed = 1,
          .failedRows = 2,
          .failure = "Group 3: No space left on device\nGroup 4: No "
                     "space left on device"},
         sam,
         Rules::Told{"The save failed, so no draft was saved. The rows stay in the Draft Queue of Sam.\nGroup "
                     "3: No space left on device\nGroup 4: No space left on device",
                     false, true}},
        {"two failed, the workspace deleted",
         {.failed = 2, .failedRows = 2, .failure = "Group 3: Permission denied"},
         samDeleted,
         Rules::Told{"The 2 saves failed, so no draft was saved. The rows went with the seller workspace Sam when it "
                     "was deleted.\nGroup 3: Permission denied",
                     false, true}},
        {"one finished before the Cancel, one failed",
         {.cancelAsked = true, .savedDrafts = 1, .failed = 1, .failedRows = 1, .failure = "Group 3: x"},
         sam,
         Rules::Told{"The save had already finished when Cancel was pressed: 1 draft is in the Saved Drafts of Sam, "
                     "and its row has left the Draft Queue. The other save failed, so its row stays in the Draft "
                     "Queue of Sam.\nGroup 3: x",
                     false, true, true}},
        {"finished, no Cancel: the save tells its own outcome", {.savedDrafts = 1}, sam, std::nullopt},
        // Rows that failed beside drafts saved are told with them, as one outcome, Cancel or none.
        {"one saved, one row of its save failed, no Cancel",
         {.savedDrafts = 1, .partlyFailedRows = 1, .failure = "Group 1: Missing source image big2.jpg."},
         sam,
         Rules::Told{"The save finished first: 1 draft is in the Saved Drafts of Sam, and its row has left the Draft "
                     "Queue. One group failed, so its row stays in the Draft Queue of Sam.\nGroup 1: Missing source "
                     "image big2.jpg.",
                     false, true, true}},
        {"two saved, two rows of their save failed, the workspace deleted",
         {.savedDrafts = 2, .partlyFailedRows = 2, .failure = "Group 1: x\nGroup 2: y"},
         samDeleted,
         Rules::Told{"The save finished first: 2 drafts were saved in the seller workspace Sam, and went with it "
                     "when it was deleted. 2 groups failed, so their rows went with the seller workspace Sam when it "
                     "was deleted.\nGroup 1: x\nGroup 2: y",
                     false, true, true, 2}},
        {"one saved, another save failed, no Cancel",
         {.savedDrafts = 1, .failed = 1, .failedRows = 1, .failure = "Group 3: x"},
         sam,
         Rules::Told{"The save finished first: 1 draft is in the Saved Drafts of Sam, and its row has left the Draft "
                     "Queue. The other save failed, so its row stays in the Draft Queue of Sam.\nGroup 3: x",
                     false, true, true}},
        // The deletion came once the save had ended, and took the drafts: no success.
        {"finished, no Cancel, the workspace deleted",
         {.savedDrafts = 1},
         samDeleted,
         Rules::Told{"The save finished first: 1 draft was saved in the seller workspace Sam, and went with it when "
                     "it was deleted.",
                     false, false, false, 1}},
        {"two finished, one failed, no Cancel, the workspace deleted",
         {.savedDrafts = 2, .failed = 1, .failedRows = 1, .failure = "Group 3: x"},
         samDeleted,
         Rules::Told{"The save finished first: 2 drafts were saved in the seller workspace Sam, and went with it "
                     "when it was deleted. The other save failed, so its row went with the seller workspace Sam when "
                     "it was deleted.\nGroup 3: x",
                     false, true, true, 2}},
        {"no Cancel pressed", {.stopped = 1, .stoppedRows = 1}, sam, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Rules::told(c.ended, c.where), c.told);
    }
}

TEST(DraftSaveWaitRulesTest, TheWaitCountsTheDraftsItCopiesInTheirNumber)
{
    EXPECT_EQ(Rules::waitLock({.drafts = 1, .photos = 3}).detail,
              "Copying the photos of 1 draft into this seller workspace. The seller workspace changes once it is "
              "saved; Cancel removes the copies and leaves the row unsaved.");
    EXPECT_EQ(Rules::waitLock({.drafts = 2, .photos = 3}).detail,
              "Copying the photos of 2 drafts into this seller workspace. The seller workspace changes once they "
              "are saved; Cancel removes the copies and leaves the rows unsaved.");
}

// A deletion's wait says what it waits for and what goes with the workspace;
// its confirmation, that a save still runs; its outcome is titled as what
// became of the drafts, not as a success.
TEST(DraftSaveWaitRulesTest, ADeletionSaysItWaitsForTheSaveAndWhatGoesWithTheWorkspace)
{
    const Rules::Held inUse{.kind = Rules::Held::Kind::deletion, .workspace = "Sam", .savesGoWithIt = true};
    const Rules::Held other{.kind = Rules::Held::Kind::deletion, .workspace = "Kit", .savesGoWithIt = false};
    EXPECT_EQ(Rules::waitLock({.drafts = 1, .photos = 3}, inUse).detail,
              "Copying the photos of 1 draft into this seller workspace. It is deleted once the save has ended, and "
              "the draft with it; Cancel removes the copies, and the row goes with the workspace unsaved.");
    EXPECT_EQ(Rules::waitLock({.drafts = 2, .photos = 3}, inUse).detail,
              "Copying the photos of 2 drafts into this seller workspace. It is deleted once the save has ended, and "
              "the drafts with it; Cancel removes the copies, and the rows go with the workspace unsaved.");
    EXPECT_EQ(Rules::waitLock({.drafts = 1, .photos = 3}, other).detail,
              "Copying the photos of 1 draft into this seller workspace. The seller workspace Kit is deleted once "
              "the save has ended; Cancel removes the copies and leaves the row unsaved.");
    EXPECT_EQ(Rules::deletionConfirmationNote({.drafts = 1, .photos = 3}, true),
              "A save is still copying the photos of 1 draft into this seller workspace: the deletion waits for it "
              "to end, and the draft goes with the workspace.");
    EXPECT_EQ(Rules::deletionConfirmationNote({.drafts = 3, .photos = 9}, true),
              "A save is still copying the photos of 3 drafts into this seller workspace: the deletion waits for it "
              "to end, and the drafts go with the workspace.");
    EXPECT_EQ(Rules::deletionConfirmationNote({.drafts = 1, .photos = 3}, false),
              "A save is still copying the photos of 1 draft into the seller workspace in use: the deletion waits "
              "for it to end.");
    EXPECT_EQ(Rules::wentWithWorkspaceTitle(1), "Saved Draft Deleted With the Workspace");
    EXPECT_EQ(Rules::wentWithWorkspaceTitle(2), "Saved Drafts Deleted With the Workspace");
}

TEST(DraftSaveWaitRulesTest, TheLockEndsAsWhatBecameOfTheSaves)
{
    EXPECT_EQ(Rules::ending({.cancelAsked = true, .stopped = 1, .stoppedRows = 1, .savedDrafts = 1}).progressLabel,
              "Saved before the Cancel");
    EXPECT_EQ(Rules::ending({.savedDrafts = 1}).progressLabel, "Photos copied");
    EXPECT_EQ(Rules::ending({.failed = 1}).status.kind, AppOperationStatus::Kind::failed);
    EXPECT_EQ(Rules::ending({.failed = 1, .failedRows = 1}).status.message, "The draft could not be saved.");
    EXPECT_EQ(Rules::ending({.failed = 1, .failedRows = 3}).status.message, "The drafts could not be saved.");
    EXPECT_EQ(Rules::ending({.cancelAsked = true, .stopped = 1}).status.kind, AppOperationStatus::Kind::canceled);
    // Drafts saved beside rows that failed end the entry as neither done nor failed, with both counted.
    for (const Rules::Ended& mixed : {Rules::Ended{.savedDrafts = 1, .partlyFailedRows = 1},
                                      Rules::Ended{.savedDrafts = 1, .failed = 1, .failedRows = 1}}) {
        const Rules::Ending ending = Rules::ending(mixed);
        EXPECT_EQ(ending.status, AppOperationStatus::partlySucceeded("Saved 1 draft; 1 row was not saved."));
        EXPECT_EQ(ending.progressLabel, "Saved in part");
    }
    EXPECT_EQ(Rules::ending({.savedDrafts = 3, .failed = 1, .failedRows = 1, .partlyFailedRows = 2}).status.message,
              "Saved 3 drafts; 3 rows were not saved.");
}

} // namespace
} // namespace quendral
