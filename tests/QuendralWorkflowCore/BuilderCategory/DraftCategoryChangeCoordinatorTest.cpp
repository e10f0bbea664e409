#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryChangeCoordinator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "support/ScratchFolder.h"
#include "support/SmallDisk.h"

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

DraftCategoryRebuildResult rebuiltInCategory(std::string path, int keptCustomItemSpecifics = 0)
{
    std::vector<std::string> kept;
    for (int index = 0; index < keptCustomItemSpecifics; ++index) kept.push_back("Kept " + std::to_string(index));
    return {.snapshot = snapshotInCategory(std::move(path)), .keptCustomItemSpecificNames = kept};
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
                                                          return rebuiltInCategory("Rebuilt \\ Path");
                                                      }});
    EXPECT_EQ(calls, 1);
    // The path as the category field above shows it.
    const std::string message = "Category updated to Rebuilt > Path. Review specifics and save the draft.";
    EXPECT_EQ(result, (DraftCategoryChangeExecutionResult{.updatedSnapshot = snapshotInCategory("Rebuilt \\ Path"),
                                                          .statusMessage = message,
                                                          .overlayStatus = AppOperationStatus::succeeded(),
                                                          .overlayDetail = message,
                                                          .lastErrorMessage = std::nullopt}));

    const auto emptyPath = Change::applySavedDraftChange(
        request, {.rebuildSnapshot = [](const auto&) { return rebuiltInCategory(""); }});
    EXPECT_EQ(emptyPath.statusMessage, "Category updated to . Review specifics and save the draft.");
}

// The seller's values the new category has no field for stay as custom item
// specifics: the status line counts them, so that none stays unnoticed.
TEST(DraftCategoryChangeCoordinatorTest, TheStatusLineCountsTheItemSpecificsKeptAsCustomOnes)
{
    const std::pair<int, std::string> rows[] = {
        {0, "Category updated to Toys. Review specifics and save the draft."},
        {1, "Category updated to Toys. Review specifics and save the draft. 1 item specific the new category does "
            "not list was kept as a custom item specific."},
        {4, "Category updated to Toys. Review specifics and save the draft. 4 item specifics the new category does "
            "not list were kept as custom item specifics."},
    };
    for (const auto& [kept, message] : rows) {
        const auto result = Change::applySavedDraftChange(
            {.draftID = Uuid::random()},
            {.rebuildSnapshot = [&](const auto&) { return rebuiltInCategory("Toys", kept); }});
        EXPECT_EQ(result.statusMessage, message);
        EXPECT_EQ(result.overlayDetail, message);
    }
}

TEST(DraftCategoryChangeCoordinatorTest, PostRunSuccessEndsWithSaveOrPublish)
{
    auto result = Change::applyPostRunDraftChange(
        {.rowID = Uuid::random(), .selectedCategory = {"1", "Picked"}},
        {.rebuildSnapshot = [](const auto&) { return rebuiltInCategory("Toys"); }});
    EXPECT_EQ(result.statusMessage, "Category updated to Toys. Review specifics and save or publish.");
    EXPECT_EQ(result.lastErrorMessage, std::nullopt);
    result = Change::applyPostRunDraftChange(
        {.rowID = Uuid::random(), .selectedCategory = {"1", "Picked"}},
        {.rebuildSnapshot = [](const auto&) { return rebuiltInCategory("Toys", 2); }});
    EXPECT_EQ(result.statusMessage, "Category updated to Toys. Review specifics and save or publish. 2 item "
                                    "specifics the new category does not list were kept as custom item specifics.");
}

// The change's line is read again as the draft stands: a kept specific the
// seller deleted, or emptied, is no longer counted, and a refused value the
// seller put right is no longer named. Before, the count stayed as the change
// left it whatever the seller did after.
TEST(DraftCategoryChangeCoordinatorTest, TheStatusLineNamesOnlyWhatTheDraftStillHolds)
{
    const std::string lead = "Category updated to Toys. Review specifics and save the draft.";
    const std::string refused = "Field 'Type' uses 'Standard', but this category only allows: Desk Lamp.";
    const DraftCategoryChangeKeptNote kept{.customItemSpecificNames = {"Shade Color", "shade-color"},
                                           .valuesEbayRefuses = {refused}};
    const std::string two = " 2 item specifics the new category does not list were kept as custom item specifics.";
    const std::string one = " 1 item specific the new category does not list was kept as a custom item specific.";
    const std::string named = " Kept as they were, but eBay will refuse them until they are changed: " + refused;
    const std::string status = lead + two + named;
    const auto holding = [](std::map<std::string, std::string> values) {
        ListingEditorSnapshot snapshot;
        snapshot.fieldValuesByName = std::move(values);
        return snapshot;
    };
    const std::vector<std::string> stillRefused{refused};
    const struct {
        const char* name;
        ListingEditorSnapshot snapshot;
        std::vector<std::string> readinessIssues;
        std::string expected;
    } rows[] = {
        {"all stands", holding({{"Shade Color", "Green"}, {"shade-color", "Olive"}}), stillRefused, status},
        {"one deleted", holding({{"Shade Color", "Green"}}), stillRefused, lead + one + named},
        {"one emptied, one changed", holding({{"Shade Color", "  "}, {"shade-color", "Teal"}}), stillRefused,
         lead + one + named},
        {"the refusal put right", holding({{"Shade Color", "Green"}, {"shade-color", "Olive"}}), {}, lead + two},
        {"nothing stands", holding({{"Brand", "Acme"}}), {}, lead},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Change::statusAsDraftStandsNow(status, kept, row.snapshot, row.readinessIssues), row.expected);
    }
    EXPECT_EQ(Change::statusAsDraftStandsNow("Saved.", kept, holding({}), {}), "Saved.")
        << "another line is left as it is";
}

TEST(DraftCategoryChangeCoordinatorTest, FailuresCarryTheReasonAndNoSnapshot)
{
    const std::pair<const char*, const char*> reasons[] = {{"Draft group not found.", "Draft group not found."},
                                                           {"", ""}};
    for (const auto& [thrown, shown] : reasons) {
        const auto result = Change::applyPostRunDraftChange(
            {.rowID = Uuid::random()},
            {.rebuildSnapshot = [&](const auto&) -> DraftCategoryRebuildResult { throw std::runtime_error(thrown); }});
        const std::string detail = std::string("Failed to update draft category: ") + shown;
        EXPECT_EQ(result,
                  (DraftCategoryChangeExecutionResult{.updatedSnapshot = std::nullopt,
                                                      .statusMessage = std::string("Category update failed: ") + shown,
                                                      .overlayStatus = AppOperationStatus::failed(shown),
                                                      .overlayDetail = detail,
                                                      .lastErrorMessage = detail}));
    }
    const auto saved = Change::applySavedDraftChange({.draftID = Uuid::random()},
                                                     {.rebuildSnapshot = [](const auto&) -> DraftCategoryRebuildResult {
                                                         throw std::runtime_error("Selected category path is empty.");
                                                     }});
    EXPECT_EQ(saved.statusMessage, "Category update failed: Selected category path is empty.");
    EXPECT_FALSE(saved.updatedSnapshot.has_value());
}

// A rebuild whose write the disk refuses (a full disk): the change is told
// as what failed and the disk's reason, on both roads, never with the path
// of the file it was writing.
TEST(DraftCategoryChangeCoordinatorTest, ARebuildTheDiskRefusesIsToldByItsReasonWithoutThePath)
{
    const test_support::ScratchFolder scratch;
    const std::filesystem::path folder = scratch / "small";
    std::filesystem::create_directories(folder);
    const test_support::SmallDisk disk(folder, "size=64k");
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    disk.fill();
    const auto refusedWrite = [&](const auto&) -> DraftCategoryRebuildResult {
        files::writeAtomically(folder / "category-aspects.json", std::string(16 * 1024, 'a'));
        return rebuiltInCategory("Never");
    };
    const DraftCategoryChangeExecutionResult results[] = {
        Change::applySavedDraftChange({.draftID = Uuid::random()}, {.rebuildSnapshot = refusedWrite}),
        Change::applyPostRunDraftChange({.rowID = Uuid::random()}, {.rebuildSnapshot = refusedWrite}),
    };
    for (const DraftCategoryChangeExecutionResult& result : results) {
        EXPECT_EQ(result.statusMessage, "Category update failed: No space left on device");
        EXPECT_EQ(result.lastErrorMessage, "Failed to update draft category: No space left on device");
        EXPECT_EQ(result.overlayStatus, AppOperationStatus::failed("No space left on device"));
        EXPECT_EQ(result.overlayDetail, result.lastErrorMessage);
        EXPECT_FALSE(result.updatedSnapshot.has_value());
    }
}

} // namespace
} // namespace quendral
