#include "QuendralWorkflowCore/DraftReadiness/StoreCategoryCoordinator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace quendral {
namespace {

using Strings = std::vector<std::string>;
using Categories = std::vector<EbayStoreCategorySummary>;

EbayStoreCategorySummary category(std::string id, std::string name, std::optional<std::string> parent = std::nullopt)
{
    return {.categoryID = std::move(id), .name = std::move(name), .parentCategoryID = std::move(parent)};
}

const Categories store = {category("10", "Clothing"), category("11", "Shirts", "10"), category("12", "Lamps"),
                          category("13", "Shirts"), category("Lamps", "Lighting")};

// ---------------------------------------------------------------------------
// Matching a draft's store category text

TEST(DraftStoreCategoryMatchingTest, FromExactToLoose)
{
    const struct {
        const char* text;
        const char* id;
    } cases[] = {
        {" 11 ", "11"},                 // an id, trimmed
        {"lamps", "Lamps"},             // an id wins over another category's name
        {"SHIRTS", "11"},               // of two equal names the first
        {"clothing > shirts", "11"},    // the full path label
        {"Anything at all [12]", "12"}, // the id in brackets
        {"Shirts [13]", "13"},          // a bracketed id over a name inside the text
        {"Stock ] [12", ""},            // "[" after the last "]" is not split
        {"My best Clothing", "10"},     // a name inside a longer text
        // Only whole, and only one: before, the first name the text held.
        {"Clothingwear", ""},
        {"Clothing and Lamps", ""},
        {"Two Shirts", ""},
        {"Toys", ""},
        {"", ""},
        {"Toys [", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DraftReadinessEvaluator::resolvedStoreCategoryID(c.text, store), c.id) << c.text;
    EXPECT_EQ(DraftReadinessEvaluator::resolvedStoreCategoryID("Lamps", {}), "");
}

TEST(DraftStoreCategoryMatchingTest, PathLabelsEndLoopsAndNameBlankCategories)
{
    const Categories loop = {category("1", "Alpha", "2"), category("2", " ", "1"), category("3", "Orphan", "99")};
    DraftReadinessEvaluator::StoreCategoriesByID index;
    for (const auto& c : loop) index.emplace(text::lowercased(c.categoryID), &c);
    EXPECT_EQ(DraftReadinessEvaluator::storeCategoryPathLabel("1", index), "Untitled Store Category > Alpha");
    EXPECT_EQ(DraftReadinessEvaluator::storeCategoryPathLabel(" 2 ", index), "Alpha > Untitled Store Category");
    EXPECT_EQ(DraftReadinessEvaluator::storeCategoryPathLabel("3", index), "Orphan");
    EXPECT_EQ(DraftReadinessEvaluator::storeCategoryPathLabel("4", index), std::nullopt);
    EXPECT_EQ(DraftReadinessEvaluator::storeCategoryPathLabel(" ", index), std::nullopt);
}

// ---------------------------------------------------------------------------
// The options every editor offers

TEST(StoreCategoryCoordinatorTest, OnlyLeavesAreOfferedWithTheirPathLabels)
{
    const auto options = StoreCategoryCoordinator::editorOptions(
        {category("10", "Clothing"), category("11", "Shirts", "10"), category("30", "Toys", "99")}, nullptr);
    EXPECT_EQ(options.categoryIDs, (Strings{"11", "30"}));
    EXPECT_EQ(options.displayOptions, (Strings{"Clothing > Shirts", "Toys"}));
    EXPECT_EQ(StoreCategoryCoordinator::editorOptions({}, nullptr), StoreCategoryEditorOptions{});
}

TEST(StoreCategoryCoordinatorTest, IdsAreTrimmedAndTakenOnce)
{
    const Categories categories = {category(" 12 ", "First"), category("12", "Second"), category(" ", "Blank", "10"),
                                   category("10", "Parent")};
    EXPECT_EQ(StoreCategoryCoordinator::leafCategoryIDs(categories), Strings{"12"});
    EXPECT_EQ(StoreCategoryCoordinator::displayLabel("12", categories), "First");
}

TEST(StoreCategoryCoordinatorTest, LabelsOfUnknownBlankAndLoopingIds)
{
    const Categories loop = {category("1", "Alpha", "2"), category("2", "Beta", "1"), category("3", "")};
    EXPECT_EQ(StoreCategoryCoordinator::leafCategoryIDs(loop), Strings{"3"});
    EXPECT_EQ(StoreCategoryCoordinator::displayLabel("1", loop), "Beta > Alpha");
    EXPECT_EQ(StoreCategoryCoordinator::displayLabel("3", loop), "Untitled Store Category");
    EXPECT_EQ(StoreCategoryCoordinator::displayLabel(" Abc ", loop), "Unavailable store category [Abc]");
    EXPECT_EQ(StoreCategoryCoordinator::displayLabel(" Abc ", {}), "Unavailable store category [Abc]");
    EXPECT_EQ(StoreCategoryCoordinator::displayLabel("  ", loop), "");
}

TEST(StoreCategoryCoordinatorTest, OptionsAreOrderedByLabelThenIdAndPassedThroughTheNormaliser)
{
    const Categories categories = {category("b", "shirts"), category("a", "Shirts"), category("c", "Aprons")};
    EXPECT_EQ(StoreCategoryCoordinator::leafCategoryIDs(categories), (Strings{"c", "a", "b"}));
    const auto options = StoreCategoryCoordinator::editorOptions(
        categories, [](const Strings& ids) { return Strings(ids.begin(), ids.begin() + 2); });
    EXPECT_EQ(options.categoryIDs, (Strings{"c", "a"}));
    EXPECT_EQ(options.displayOptions, (Strings{"Aprons", "Shirts"}));
    EXPECT_EQ(parseJson(R"({"categoryIDs": ["c"], "displayOptions": ["Aprons"]})").get<StoreCategoryEditorOptions>(),
              (StoreCategoryEditorOptions{{"c"}, {"Aprons"}}));
}

} // namespace
} // namespace quendral
