// The publish and category-change wiring over the real store and the main
// view: which confirmation opens, where the activity centre leads, and which
// overlay a category change may close.

#include "QuendralMornex/DraftWorkflows/DraftPublishWiring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralMornex/DraftWorkingCopies/DraftEditingTestFixture.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

namespace quendral {
namespace {

struct DraftPublishWiringTest : ::testing::Test, test_support::DraftEditingTestFixture {
    SavedListingDraft lamp = makeSavedDraft("Brass desk lamp");
    SavedListingDraft radio = makeSavedDraft("Tube radio");
    SavedListingDraft clock = makeSavedDraft("Mantel clock");

    DraftPublishWiringTest() { open({lamp, radio, clock}); }

    DraftPublishWiring& wiring() { return *view->draftPublishWiring(); }
    const DraftOperationsViewState& operations() { return view->viewState().operationsState(); }
};

TEST_F(DraftPublishWiringTest, ABulkConfirmationListsTheTickedDraftsInTheStoresOrder)
{
    wiring().presentSavedDraftBulkPublishConfirmation();
    EXPECT_EQ(operations().savedDraftBulkPublishStatusMessage, "Select at least one draft.");
    EXPECT_FALSE(operations().draftPublishConfirmationContext);

    const Uuid gone = Uuid::random();
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.selectedSavedDraftIDsForBulkEditing = {clock.id, gone, lamp.id};
    });
    view->viewState().updateOperationsState(
        [&](DraftOperationsViewState& state) { state.uploadingSavedDraftIDs = {clock.id}; });
    wiring().presentSavedDraftBulkPublishConfirmation();
    const auto& context = operations().draftPublishConfirmationContext;
    ASSERT_TRUE(context);
    EXPECT_EQ(context->scope.kind, DraftPublishConfirmationScope::Kind::savedDraftBulk);
    EXPECT_EQ(context->scope.ids, (std::vector<Uuid>{lamp.id, clock.id}));
    EXPECT_EQ(context->counts.totalCount, 2);
    EXPECT_EQ(context->counts.busyCount, 1);
}

TEST_F(DraftPublishWiringTest, OneDraftsConfirmation)
{
    wiring().presentSavedDraftPublishConfirmation(radio.id);
    ASSERT_TRUE(operations().draftPublishConfirmationContext);
    EXPECT_EQ(operations().draftPublishConfirmationContext->scope.ids, std::vector<Uuid>{radio.id});
    // A draft that is gone closes a confirmation left open.
    wiring().presentSavedDraftPublishConfirmation(Uuid::random());
    EXPECT_FALSE(operations().draftPublishConfirmationContext);
}

TEST_F(DraftPublishWiringTest, OnlyTheCategoryChangeShownMayCloseItsOverlayAndLock)
{
    std::vector<AppOperationLock> locks;
    const Uuid operationID = AppOperationLockCoordinator::beginOperation(
        locks,
        {.kind = AppOperationKind::changeSavedDraftCategory,
         .scope = AppOperationScope::savedDraft(lamp.id),
         .title = "Changing category",
         .isBlocking = true},
        now);
    store().setOperationLocks(locks);
    view->viewState().updateOperationsState([&](DraftOperationsViewState& state) {
        state.draftCategoryChangeOverlayContext = DraftCategoryChangeOverlayContext{
            .id = Uuid::random(), .targetID = lamp.id, .title = "t", .detail = "d"};
        state.activeDraftCategoryChangeOperationID = operationID;
    });

    wiring().endDraftCategoryChangeOverlay(radio.id, AppOperationStatus::succeeded(), "Done.");
    EXPECT_TRUE(operations().draftCategoryChangeOverlayContext);
    EXPECT_TRUE(store().operationLocks().front().isActive());

    wiring().endDraftCategoryChangeOverlay(lamp.id, AppOperationStatus::failed("No category."), "No category.");
    EXPECT_FALSE(operations().draftCategoryChangeOverlayContext);
    EXPECT_FALSE(operations().activeDraftCategoryChangeOperationID);
    EXPECT_EQ(store().operationLocks().front().status, AppOperationStatus::failed("No category."));
    EXPECT_EQ(store().operationLocks().front().detail, "No category.");
}

} // namespace
} // namespace quendral
