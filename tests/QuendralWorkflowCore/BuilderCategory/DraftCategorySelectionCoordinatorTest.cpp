#include "QuendralWorkflowCore/BuilderCategory/DraftCategorySelectionCoordinator.h"

#include <gtest/gtest.h>

#include <memory>

namespace quendral {
namespace {

namespace Picker = DraftCategorySelectionCoordinator;

SharedCategoryList pickerList()
{
    return std::make_shared<const std::vector<EbayCategoryOption>>(std::vector<EbayCategoryOption>{
        {"10", "Toys \\ Action Figures"}, {"20", "Books \\ Fiction"}, {"30", "Music \\ Vinyl"}});
}

ListingEditorSnapshot snapshotWith(std::string id, std::string path)
{
    ListingEditorSnapshot snapshot;
    snapshot.categoryID = std::move(id);
    snapshot.categoryPath = std::move(path);
    return snapshot;
}

TEST(DraftCategorySelectionCoordinatorTest, PickerContextFindsTheCurrentCategoryAndAsksForThreeSuggestions)
{
    struct Case {
        const char* name;
        ListingEditorSnapshot snapshot;
        EbayCategoryOption expectedCurrent;
    };
    const Case cases[] = {
        {"id with spaces", snapshotWith(" 20 ", "Other"), {"20", "Books \\ Fiction"}},
        {"path in another case, other id", snapshotWith("99", "music \\ VINYL"), {"30", "Music \\ Vinyl"}},
        {"trailing space in path does not match", snapshotWith("", "Music \\ Vinyl "), {"", "Music \\ Vinyl"}},
        {"no match keeps its own trimmed values", snapshotWith(" 77 ", " Unknown "), {"77", "Unknown"}},
        {"nothing at all", snapshotWith("", ""), {"", ""}},
    };
    const auto list = pickerList();
    for (const auto& c : cases) {
        int askedLimit = 0;
        const Uuid id = Uuid::random();
        const auto result = Picker::pickerContext(
            {.draftID = id, .identifiedItem = "Figure", .snapshot = c.snapshot, .allCategories = list},
            {.suggestedCategories = [&](const std::string& item, const RowRunResult&, const ListingEditorSnapshot&,
                                        int limit) {
                EXPECT_EQ(item, "Figure");
                askedLimit = limit;
                return std::vector<EbayCategoryOption>{{"10", "Toys \\ Action Figures"}};
            }});
        const auto* context = std::get_if<DraftCategoryPickerContext>(&result);
        ASSERT_NE(context, nullptr) << c.name;
        EXPECT_EQ(context->currentCategory, c.expectedCurrent) << c.name;
        EXPECT_EQ(context->draftID, id);
        EXPECT_EQ(context->allCategories, list) << "the list is shared, not copied";
        EXPECT_EQ(context->suggestedCategories.size(), 1u);
        EXPECT_EQ(askedLimit, 3);
    }
}

TEST(DraftCategorySelectionCoordinatorTest, EmptyListIsAnError)
{
    for (const SharedCategoryList& list :
         {SharedCategoryList{}, std::make_shared<const std::vector<EbayCategoryOption>>()}) {
        const auto result = Picker::pickerContext({.snapshot = snapshotWith("1", "Toys"), .allCategories = list}, {});
        ASSERT_TRUE(std::holds_alternative<Picker::PickerError>(result));
        EXPECT_EQ(std::get<Picker::PickerError>(result).message,
                  "No local eBay category list is available. Refresh categories and try again.");
    }
}

TEST(DraftCategorySelectionCoordinatorTest, HasCategoryChangedComparesIdsFirst)
{
    struct Case {
        ListingEditorSnapshot snapshot;
        EbayCategoryOption selected;
        bool changed;
    };
    const Case cases[] = {
        {snapshotWith(" 10 ", "A"), {"10", "B"}, false},
        {snapshotWith("ab", "A"), {"AB", "B"}, false},
        {snapshotWith("10", "Same"), {"11", "Same"}, true},
        {snapshotWith("10", "Toys \\ Figures"), {"", "toys \\ figures "}, false},
        {snapshotWith("", "Toys"), {"10", "Books"}, true},
        {snapshotWith("", ""), {"", ""}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Picker::hasCategoryChanged(c.snapshot, c.selected), c.changed);
}

TEST(DraftCategorySelectionCoordinatorTest, OverlayDetailTexts)
{
    EXPECT_EQ(Picker::overlayDetail("  ", {"1", " Toys \\ Figures "}),
              "Changing this draft to Toys > Figures and refreshing category-dependent fields.");
    EXPECT_EQ(Picker::overlayDetail(" Lamp ", {"1", ""}),
              "Refreshing item specifics and category-dependent fields for Lamp.");
    EXPECT_EQ(Picker::overlayDetail("", {"", " "}),
              "Refreshing item specifics and category-dependent fields for this draft.");
}

} // namespace
} // namespace quendral
