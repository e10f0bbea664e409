#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "QuendralDomain/PhotoWorkspace/WorkflowWorkspaceStateDomain.h"

namespace quendral {
namespace {

Uuid uuid(int n)
{
    std::array<std::uint8_t, 16> bytes{};
    bytes[15] = static_cast<std::uint8_t>(n);
    return Uuid(bytes);
}

ImageRow row(int n)
{
    return ImageRow{
        uuid(n), {ImportedImage(uuid(100 + n), "a.jpg", "b.jpg", date::fromUnixSeconds(n))}, date::fromUnixSeconds(n)};
}

TEST(WorkflowWorkspaceStateTest, EmptyEqualsAStateBuiltFromEmptyCollections)
{
    const WorkflowWorkspaceState built{{}, {}, {}, {}, {}, {}, {}, std::nullopt, {}};
    EXPECT_EQ(WorkflowWorkspaceState::empty(), built);
}

TEST(WorkflowWorkspaceStateTest, RowOrderCountsSelectionOrderDoesNot)
{
    WorkflowWorkspaceState a;
    a.rows = {row(1), row(2)};
    WorkflowWorkspaceState b;
    b.rows = {row(2), row(1)};
    EXPECT_NE(a, b);

    WorkflowWorkspaceState selectedOneWay;
    selectedOneWay.selectedImageIDs.insert(uuid(7));
    selectedOneWay.selectedImageIDs.insert(uuid(3));
    WorkflowWorkspaceState selectedOtherWay;
    selectedOtherWay.selectedImageIDs.insert(uuid(3));
    selectedOtherWay.selectedImageIDs.insert(uuid(7));
    EXPECT_EQ(selectedOneWay, selectedOtherWay);
}

TEST(WorkflowWorkspaceStateTest, EveryFieldTakesPartInEquality)
{
    WorkflowWorkspaceState withPhase;
    withPhase.fixedCountRowBuildPhase = FixedCountRowBuildPhase::intake;
    EXPECT_NE(withPhase, WorkflowWorkspaceState::empty());

    WorkflowWorkspaceState withResult;
    withResult.rowRunResultsByRowID[uuid(1)] = RowRunResult{};
    EXPECT_NE(withResult, WorkflowWorkspaceState::empty());

    WorkflowWorkspaceState withStatus;
    withStatus.rowQueueStatusByRowID[uuid(1)] = RowQueueStatus::queued;
    WorkflowWorkspaceState withOtherStatus;
    withOtherStatus.rowQueueStatusByRowID[uuid(1)] = RowQueueStatus::failed;
    EXPECT_NE(withStatus, withOtherStatus);

    WorkflowWorkspaceState withNote;
    withNote.rowNotesByRowID[uuid(1)] = "chipped";
    WorkflowWorkspaceState withRowSelection;
    withRowSelection.selectedRowImageIDsByRow[uuid(1)] = {uuid(101)};
    WorkflowWorkspaceState withBuiltRows;
    withBuiltRows.fixedCountBuiltRows = {row(1)};
    for (const auto* state : {&withNote, &withRowSelection, &withBuiltRows}) {
        EXPECT_NE(*state, WorkflowWorkspaceState::empty());
    }
}

} // namespace
} // namespace quendral
