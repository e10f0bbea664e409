#include "QuendralWorkflowCore/PhotoWorkspace/WorkflowWorkspaceCoordinator.h"

#include <gtest/gtest.h>

#include "support/PhotoWorkspaceFixtures.h"

namespace quendral {
namespace {

using namespace WorkflowWorkspaceCoordinator;
using namespace photo_workspace_test;

constexpr auto draftBuilder = RunPresetID::generalItemIdentification;
constexpr auto fastID = RunPresetID::fastItemIdentification;

/// A library photo, a row of two photos, and a selection, note, result and
/// status for the row, plus stale entries for a photo and a row that are gone.
WorkflowWorkspaceState busyState()
{
    WorkflowWorkspaceState state;
    state.availableImages = {photo("lib.jpg")};
    state.rows = {row({photo("a.jpg"), photo("b.jpg")})};
    const Uuid rowID = state.rows[0].id;
    const Uuid goneRow = Uuid::random();
    state.selectedImageIDs = {state.availableImages[0].id, Uuid::random()};
    state.selectedRowImageIDsByRow = {{rowID, {state.rows[0].images[1].id, Uuid::random()}},
                                      {goneRow, {Uuid::random()}}};
    state.rowNotesByRowID = {{rowID, ""}, {goneRow, "old"}};
    state.rowRunResultsByRowID = {{rowID, RowRunResult{}}, {goneRow, RowRunResult{}}};
    state.rowQueueStatusByRowID = {{rowID, RowQueueStatus::completed}, {goneRow, RowQueueStatus::failed}};
    state.fixedCountRowBuildPhase = FixedCountRowBuildPhase::builtReview;
    state.fixedCountBuiltRows = {row({photo("built.jpg")})};
    return state;
}

TEST(WorkflowWorkspaceCoordinatorTest, CleaningDropsWhatOutlivedItsPhotoOrRow)
{
    const WorkflowWorkspaceState state = busyState();
    const Uuid rowID = state.rows[0].id;

    const auto cleaned = applying(state, configuration(draftBuilder, RunPhotosPerRowOption::four));
    EXPECT_EQ(cleaned.availableImages, state.availableImages);
    EXPECT_EQ(cleaned.rows, state.rows);
    EXPECT_EQ(cleaned.selectedImageIDs, std::set<Uuid>{state.availableImages[0].id});
    EXPECT_EQ(cleaned.selectedRowImageIDsByRow,
              (std::map<Uuid, std::set<Uuid>>{{rowID, {state.rows[0].images[1].id}}}));
    EXPECT_EQ(cleaned.rowNotesByRowID, (std::map<Uuid, std::string>{{rowID, ""}}));
    EXPECT_EQ(cleaned.rowRunResultsByRowID.size(), 1u);
    EXPECT_EQ(cleaned.rowQueueStatusByRowID, (std::map<Uuid, RowQueueStatus>{{rowID, RowQueueStatus::completed}}));
    EXPECT_EQ(cleaned.fixedCountRowBuildPhase, FixedCountRowBuildPhase::builtReview) << "a fixed count keeps the build";
    EXPECT_EQ(cleaned.fixedCountBuiltRows, state.fixedCountBuiltRows);

    WorkflowWorkspaceState photosLeft = state;
    photosLeft.selectedRowImageIDsByRow = {{rowID, {Uuid::random()}}};
    const auto custom = applying(photosLeft, configuration(draftBuilder, RunPhotosPerRowOption::custom));
    EXPECT_TRUE(custom.selectedRowImageIDsByRow.empty()) << "an emptied row selection disappears";
    EXPECT_FALSE(custom.fixedCountRowBuildPhase);
    EXPECT_TRUE(custom.fixedCountBuiltRows.empty());
    EXPECT_EQ(custom.availableImages,
              (std::vector<ImportedImage>{state.availableImages[0], state.fixedCountBuiltRows[0].images[0]}))
        << "the photos of the ended build go back to the library";
}

TEST(WorkflowWorkspaceCoordinatorTest, SwitchingPresetsParksAndRestoresEachWorkspace)
{
    const auto builder = configuration(draftBuilder, RunPhotosPerRowOption::custom);
    const auto fast = configuration(fastID, RunPhotosPerRowOption::custom);
    WorkflowWorkspaceState builderState;
    builderState.availableImages = {photo("builder.jpg")};

    auto toFast = applyRunConfiguration({builder, fast, builderState, {}});
    EXPECT_EQ(toFast.activeState, WorkflowWorkspaceState::empty()) << "a preset never used starts empty";
    EXPECT_EQ(toFast.storedStates, (StoredWorkflowWorkspaces{{draftBuilder, builderState}}));

    WorkflowWorkspaceState fastState;
    fastState.rows = {row({photo("fast.jpg")})};
    auto back = applyRunConfiguration({fast, builder, fastState, toFast.storedStates});
    EXPECT_EQ(back.activeState, builderState);
    EXPECT_EQ(back.storedStates.at(fastID), fastState);
    EXPECT_EQ(back.storedStates.at(draftBuilder), builderState) << "the target's entry stays parked";

    auto again = applyRunConfiguration({fast, builder, back.storedStates.at(fastID), back.storedStates});
    EXPECT_EQ(again.activeState, builderState);
}

TEST(WorkflowWorkspaceCoordinatorTest, ReapplyingTheActivePresetEndsAnyBuildAndKeepsTheRest)
{
    const auto fixed = configuration(draftBuilder, RunPhotosPerRowOption::two);
    const WorkflowWorkspaceState state = busyState();
    const StoredWorkflowWorkspaces stored{{fastID, WorkflowWorkspaceState::empty()}};

    const auto result = applyRunConfiguration({fixed, fixed, state, stored});
    WorkflowWorkspaceState expected = state; // not cleaned here
    expected.fixedCountRowBuildPhase = std::nullopt;
    expected.fixedCountBuiltRows.clear();
    // The seller's photos under review are not dropped with the build.
    expected.availableImages.push_back(state.fixedCountBuiltRows[0].images[0]);
    EXPECT_EQ(result.activeState, expected);
    EXPECT_EQ(result.storedStates, stored);
    EXPECT_EQ(storedFilenames(result.activeState),
              (std::vector<std::string>{"lib.jpg.stored", "built.jpg.stored", "a.jpg.stored", "b.jpg.stored"}));

    // A photo already back in the library is not listed twice.
    WorkflowWorkspaceState returned = state;
    returned.availableImages.push_back(state.fixedCountBuiltRows[0].images[0]);
    EXPECT_EQ(applyRunConfiguration({fixed, fixed, returned, stored}).activeState.availableImages,
              returned.availableImages);
}

TEST(WorkflowWorkspaceCoordinatorTest, StoredFilenamesListEveryOccurrenceInOrder)
{
    EXPECT_TRUE(storedFilenames(WorkflowWorkspaceState::empty()).empty());
    WorkflowWorkspaceState state = busyState();
    state.rows[0].images[1].storedFilename = "lib.jpg.stored";
    EXPECT_EQ(storedFilenames(state),
              (std::vector<std::string>{"lib.jpg.stored", "a.jpg.stored", "lib.jpg.stored", "built.jpg.stored"}));
}

} // namespace
} // namespace quendral
