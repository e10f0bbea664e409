#include "QuendralMornex/PhotoViewer/PhotoDropDelegates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralMornex/PhotoViewer/MainViewDragState.h"

namespace quendral {
namespace {

const Uuid rowA = *Uuid::parse("A0000000-0000-4000-8000-000000000001");
const Uuid rowB = *Uuid::parse("B0000000-0000-4000-8000-000000000002");
const Uuid photo1 = *Uuid::parse("10000000-0000-4000-8000-000000000001");
const Uuid photo2 = *Uuid::parse("20000000-0000-4000-8000-000000000002");
const Uuid draft1 = *Uuid::parse("D1000000-0000-4000-8000-000000000001");
const Uuid draft2 = *Uuid::parse("D2000000-0000-4000-8000-000000000002");

/// Records what the store was asked to do.
struct RecordingStore {
    bool running = false;
    std::vector<std::string> calls;
    PhotoDropStore store{
        .isRunningRows = [this] { return running; },
        .moveRow =
            [this](Uuid dragged, Uuid target) {
                calls.push_back("moveRow " + dragged.uuidString().substr(0, 2) + ">" +
                                target.uuidString().substr(0, 2));
            },
        .moveImagesFromPool =
            [this](const std::vector<Uuid>& ids, Uuid row, std::optional<Uuid> before) {
                calls.push_back("pool " + std::to_string(ids.size()) + " to " + row.uuidString().substr(0, 2) +
                                (before ? " before " + before->uuidString().substr(0, 2) : " at end"));
            },
        .moveImagesFromRow =
            [this](const PhotoDropStore::RowMove& move) {
                calls.push_back("row " + std::to_string(move.imageIDs.size()) + " from " +
                                move.sourceRowID.uuidString().substr(0, 2) + " to " +
                                move.targetRowID.uuidString().substr(0, 2));
            },
        .reorderRowImage =
            [this](Uuid row, Uuid moving, std::optional<Uuid> before) {
                calls.push_back("reorder " + moving.uuidString().substr(0, 2) +
                                (before ? " before " + before->uuidString().substr(0, 2) : " at end"));
            },
    };
};

TEST(RowDropDelegate, ReordersOnEnteringAnotherRowAndClearsOnDrop)
{
    RecordingStore recorder;
    MainViewDragState drag;
    drag.draggedRowID = rowA;

    RowDropDelegate(recorder.store, rowA, drag).dropEntered();
    EXPECT_TRUE(recorder.calls.empty());

    RowDropDelegate overB(recorder.store, rowB, drag);
    overB.dropEntered();
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"moveRow A0>B0"});
    EXPECT_EQ(overB.dropUpdated(), DropProposal::move);
    EXPECT_TRUE(overB.performDrop());
    EXPECT_FALSE(drag.draggedRowID);
}

TEST(RowDropDelegate, ADragThatEndedElsewhereLeavesNothingToReorderWith)
{
    RecordingStore recorder;
    MainViewDragState drag;
    drag.beginRowDrag(QString::fromStdString(rowA.uuidString()));
    EXPECT_TRUE(drag.isRowDragInProgress());
    // Dropped outside every target: the drag source ends the drag.
    drag.endDrag();
    EXPECT_FALSE(drag.isDragging());

    // A later drag from outside the window passing over a row.
    RowDropDelegate overB(recorder.store, rowB, drag);
    EXPECT_FALSE(overB.validateDrop());
    overB.dropEntered();
    EXPECT_EQ(overB.dropUpdated(), std::nullopt);
    EXPECT_FALSE(overB.performDrop());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(RowImageDropDelegate, MovesUniquePhotosFromThePoolOrAnotherRow)
{
    RecordingStore recorder;
    MainViewDragState drag;
    drag.draggedImageContext = DraggedImageContext{.imageIDs = {photo1, photo2, photo1}};
    EXPECT_TRUE(RowImageDropDelegate(recorder.store, rowB, std::nullopt, drag).performDrop());
    EXPECT_FALSE(drag.draggedImageContext);

    drag.draggedImageContext = DraggedImageContext{.imageIDs = {photo1}};
    EXPECT_TRUE(RowImageDropDelegate(recorder.store, rowB, photo2, drag).performDrop());

    drag.draggedImageContext = DraggedImageContext{.imageIDs = {photo2, photo2}, .sourceRowID = rowA};
    EXPECT_TRUE(RowImageDropDelegate(recorder.store, rowB, std::nullopt, drag).performDrop());

    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"pool 2 to B0 at end", "pool 1 to B0 before 20", "row 1 from A0 to B0"}));
}

TEST(RowImageDropDelegate, RefusesPhotosWhileARunIsInProgress)
{
    RecordingStore recorder;
    recorder.running = true;
    MainViewDragState drag;
    drag.draggedImageContext = DraggedImageContext{.imageIDs = {photo1}};
    RowImageDropDelegate delegate(recorder.store, rowB, std::nullopt, drag);
    EXPECT_FALSE(delegate.validateDrop());
    EXPECT_EQ(delegate.dropUpdated(), std::nullopt);
    EXPECT_FALSE(delegate.performDrop());
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_FALSE(drag.isDragging());
}

TEST(RowImageDropDelegate, WithoutADraggedPhotoNothingHappens)
{
    RecordingStore recorder;
    MainViewDragState drag;
    EXPECT_FALSE(RowImageDropDelegate(recorder.store, rowB, std::nullopt, drag).performDrop());
    drag.draggedImageContext = DraggedImageContext{};
    EXPECT_TRUE(RowImageDropDelegate(recorder.store, rowB, std::nullopt, drag).performDrop());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(ListingEditorImageDropDelegate, ReordersOnlyADraggedPhoto)
{
    RecordingStore recorder;
    MainViewDragState drag;
    ListingEditorImageDropDelegate empty(recorder.store, rowA, photo2, drag);
    EXPECT_FALSE(empty.validateDrop());
    EXPECT_EQ(empty.dropUpdated(), std::nullopt);
    EXPECT_FALSE(empty.performDrop());

    drag.draggedListingEditorImageID = photo1;
    ListingEditorImageDropDelegate onPhoto2(recorder.store, rowA, photo2, drag);
    EXPECT_EQ(onPhoto2.dropUpdated(), DropProposal::move);
    EXPECT_TRUE(onPhoto2.performDrop());
    EXPECT_FALSE(drag.draggedListingEditorImageID);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"reorder 10 before 20"});
}

TEST(SavedDraftImageDropDelegate, RefusesAPhotoOfAnotherDraftAndKeepsItsDrag)
{
    MainViewDragState drag;
    drag.draggedSavedDraftImageContext = DraggedSavedDraftImageContext{draft1, photo1};
    std::vector<std::pair<Uuid, std::optional<Uuid>>> reorders;
    const auto record = [&](Uuid moving, std::optional<Uuid> before) { reorders.emplace_back(moving, before); };

    SavedDraftImageDropDelegate otherDraft(draft2, photo2, record, drag);
    EXPECT_FALSE(otherDraft.validateDrop());
    EXPECT_EQ(otherDraft.dropUpdated(), std::nullopt);
    EXPECT_FALSE(otherDraft.performDrop());
    EXPECT_TRUE(drag.draggedSavedDraftImageContext);
    EXPECT_TRUE(reorders.empty());

    SavedDraftImageDropDelegate sameDraft(draft1, std::nullopt, record, drag);
    EXPECT_TRUE(sameDraft.validateDrop());
    EXPECT_TRUE(sameDraft.performDrop());
    EXPECT_FALSE(drag.draggedSavedDraftImageContext);
    ASSERT_EQ(reorders.size(), 1u);
    EXPECT_EQ(reorders[0].first, photo1);
    EXPECT_EQ(reorders[0].second, std::nullopt);
}

TEST(MainViewDragState, MalformedIDsStartNoDrag)
{
    MainViewDragState drag;
    drag.beginRowDrag(QStringLiteral("not-a-row"));
    drag.beginImageDrag({QString::fromStdString(photo1.uuidString()), QStringLiteral("x")}, {});
    EXPECT_FALSE(drag.isDragging());
    drag.beginImageDrag({QString::fromStdString(photo1.uuidString())}, QString::fromStdString(rowA.uuidString()));
    ASSERT_TRUE(drag.draggedImageContext);
    EXPECT_EQ(drag.draggedImageContext->sourceRowID, rowA);
}

} // namespace
} // namespace quendral
