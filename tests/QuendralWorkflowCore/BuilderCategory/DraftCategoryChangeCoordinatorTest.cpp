#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryChangeCoordinator.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace quendral {
namespace {

namespace Change = DraftCategoryChangeCoordinator;

ListingEditorSnapshot snapshotInCategory(std::string path)
{
    ListingEditorSnapshot snapshot;
    snapshot.categoryID = "261186";
    snapshot.categoryPath = std::move(path);
    return snapshot;
}

TEST(DraftCategoryChangeCoordinatorTest, SavedDraftSuccessUsesTheRebuiltPathAndPassesTheRequestOn)
{
    const Uuid draftID = Uuid::random();
    const SavedDraftCategoryChangeRequest request{.draftID = draftID,
                                                  .currentSnapshot = snapshotInCategory("Old"),
                                                  .images = {SavedDraftImage(Uuid::random(), "a.jpg", "a.jpg")},
                                                  .selectedCategory = {"1", "Picked \\ Path"},
                                                  .providerOverride = LLMProvider::anthropic,
                                                  .displayName = "Ignored Name"};
    int calls = 0;
    const auto result = Change::applySavedDraftChange(request, {.rebuildSnapshot = [&](const auto& received) {
                                                          ++calls;
                                                          EXPECT_EQ(received.draftID, draftID);
                                                          EXPECT_EQ(received.images.size(), 1u);
                                                          EXPECT_EQ(received.providerOverride, LLMProvider::anthropic);
                                                          return snapshotInCategory("Rebuilt \\ Path");
                                                      }});
    EXPECT_EQ(calls, 1);
    const std::string message = "Category updated to Rebuilt \\ Path. Review specifics and save the draft.";
    EXPECT_EQ(result, (DraftCategoryChangeExecutionResult{.updatedSnapshot = snapshotInCategory("Rebuilt \\ Path"),
                                                          .statusMessage = message,
                                                          .overlayStatus = AppOperationStatus::succeeded(),
                                                          .overlayDetail = message,
                                                          .lastErrorMessage = std::nullopt}));

    const auto emptyPath = Change::applySavedDraftChange(
        request, {.rebuildSnapshot = [](const auto&) { return snapshotInCategory(""); }});
    EXPECT_EQ(emptyPath.statusMessage, "Category updated to . Review specifics and save the draft.");
}

TEST(DraftCategoryChangeCoordinatorTest, PostRunSuccessEndsWithSaveOrPublish)
{
    const auto result = Change::applyPostRunDraftChange(
        {.rowID = Uuid::random(), .selectedCategory = {"1", "Picked"}},
        {.rebuildSnapshot = [](const auto&) { return snapshotInCategory("Toys"); }});
    EXPECT_EQ(result.statusMessage, "Category updated to Toys. Review specifics and save or publish.");
    EXPECT_EQ(result.lastErrorMessage, std::nullopt);
}

TEST(DraftCategoryChangeCoordinatorTest, FailuresCarryTheReasonAndNoSnapshot)
{
    const std::pair<const char*, const char*> reasons[] = {{"Draft group not found.", "Draft group not found."},
                                                           {"", ""}};
    for (const auto& [thrown, shown] : reasons) {
        const auto result = Change::applyPostRunDraftChange(
            {.rowID = Uuid::random()},
            {.rebuildSnapshot = [&](const auto&) -> ListingEditorSnapshot { throw std::runtime_error(thrown); }});
        const std::string detail = std::string("Failed to update draft category: ") + shown;
        EXPECT_EQ(result,
                  (DraftCategoryChangeExecutionResult{.updatedSnapshot = std::nullopt,
                                                      .statusMessage = std::string("Category update failed: ") + shown,
                                                      .overlayStatus = AppOperationStatus::failed(shown),
                                                      .overlayDetail = detail,
                                                      .lastErrorMessage = detail}));
    }
    const auto saved = Change::applySavedDraftChange({.draftID = Uuid::random()},
                                                     {.rebuildSnapshot = [](const auto&) -> ListingEditorSnapshot {
                                                         throw std::runtime_error("Selected category path is empty.");
                                                     }});
    EXPECT_EQ(saved.statusMessage, "Category update failed: Selected category path is empty.");
    EXPECT_FALSE(saved.updatedSnapshot.has_value());
}

} // namespace
} // namespace quendral
