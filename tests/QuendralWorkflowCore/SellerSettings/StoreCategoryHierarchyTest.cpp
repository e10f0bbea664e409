/*
 * Builds category trees from flat lists and checks both the tree and the rows shown from it.
 * storeCategoryHierarchy links entries by parent id and orders siblings, and visibleRows then
 * walks the roots with a set of open ids and yields rows with a depth. The rows point at nodes of
 * the tree, so the roots must outlive them. Much of the data is deliberately bad: unknown parents,
 * loops, repeated ids and a very long chain.
 */
#include "QuendralWorkflowCore/SellerSettings/StoreCategoryHierarchy.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace quendral {
namespace {

namespace Hierarchy = StoreCategoryHierarchy;

// Passing {} for the parent or the order means "none". The level stays 1 unless given, even for
// children, so the trees below come from the parent links and not from the level.
EbayStoreCategorySummary category(std::string id, std::string name, std::optional<std::string> parent = std::nullopt,
                                  std::optional<long long> order = std::nullopt, std::optional<long long> level = 1)
{
    return {.categoryID = std::move(id),
            .name = std::move(name),
            .level = level,
            .order = order,
            .parentCategoryID = std::move(parent)};
}

/// The tree as "name" lines indented two spaces per depth, every branch open.
std::string outline(const std::vector<StoreCategoryHierarchyNodeModel>& roots)
{
    // Rows appear only below open ids, so the ids of the whole tree are gathered first. An
    // explicit stack does this; the visiting order is irrelevant because the ids end in a set.
    std::set<std::string> all;
    std::vector<const StoreCategoryHierarchyNodeModel*> pending;
    for (const auto& root : roots) pending.push_back(&root);
    while (!pending.empty()) {
        const auto* node = pending.back();
        pending.pop_back();
        all.insert(node->category.categoryID);
        for (const auto& child : node->children) pending.push_back(&child);
    }
    std::string text;
    for (const auto& row : Hierarchy::visibleRows(roots, all)) {
        text += std::string(row.depth * 2, ' ') + row.node->category.name + "\n";
    }
    return text;
}

std::vector<std::string> names(const std::vector<EbayStoreCategorySummary>& categories)
{
    std::vector<std::string> result;
    for (const auto& c : categories) result.push_back(c.name);
    return result;
}

// Siblings are compared by order, then by normalised name, then by id ignoring case, and remaining
// ties keep their input order. In the third case "A" and "a" tie on everything, so " hats" stays
// ahead of "HATS", and id "b" comes last. In the fourth, a missing order equals the largest
// number, so the name decides and "alpha" comes first.
TEST(StoreCategoryHierarchy, SiblingOrder)
{
    using Names = std::vector<std::string>;
    // Orders 2, none, 1 show 1, 2, none.
    EXPECT_EQ(names(Hierarchy::sortedStoreCategories(
                  {category("a", "two", {}, 2), category("b", "none"), category("c", "one", {}, 1)})),
              (Names{"one", "two", "none"}));
    // Equal order: names trimmed and lower-cased decide.
    EXPECT_EQ(names(Hierarchy::sortedStoreCategories({category("b", "Banana", {}, 1), category("a", " apple", {}, 1)})),
              (Names{" apple", "Banana"}));
    // Names equal ignoring case and spaces: the id ignoring case; all equal: input order.
    EXPECT_EQ(names(Hierarchy::sortedStoreCategories(
                  {category("b", "Hats ", {}, 1), category("A", " hats", {}, 1), category("a", "HATS", {}, 1)})),
              (Names{" hats", "HATS", "Hats "}));
    // The largest order ties with no order.
    EXPECT_EQ(names(Hierarchy::sortedStoreCategories(
                  {category("a", "zeta", {}, std::numeric_limits<long long>::max()), category("b", "alpha")})),
              (Names{"alpha", "zeta"}));
    // Canonically equal names compare equal: composed and decomposed é.
    EXPECT_EQ(names(Hierarchy::sortedStoreCategories(
                  {category("b", "caf\u00e9", {}, 1), category("a", "cafe\u0301", {}, 1)})),
              (Names{"cafe\u0301", "caf\u00e9"}));
}

TEST(StoreCategoryHierarchy, ParentsAreMatchedTrimmedAndBadLinksFollowTheRules)
{
    // Shirts finds its parent because " 7 " is trimmed, and Child of spaced finds " 11 " the same
    // way. Orphan names an unknown parent and Blank id a blank one, so both become roots. Self and
    // the two Loop entries have known parents but hang from no root, so they vanish, and Under
    // loop goes with them. The roots then sort by their orders 1, 2, 3 and 4.
    const std::vector<EbayStoreCategorySummary> categories = {
        category("7", "Clothing", {}, 2),        category("8", "Shirts", " 7 ", 1), category("9", "Orphan", "404", 1),
        category("10", "Self", "10", 1),         category("A", "Loop A", "B"),      category("B", "Loop B", "A"),
        category("C", "Under loop", "A"),        category("", "Blank id", "", 3),   category(" 11 ", "Spaced", {}, 4),
        category("12", "Child of spaced", "11"),
    };
    EXPECT_EQ(outline(Hierarchy::storeCategoryHierarchy(categories)), "Orphan\n"
                                                                      "Clothing\n"
                                                                      "  Shirts\n"
                                                                      "Blank id\n"
                                                                      "Spaced\n"
                                                                      "  Child of spaced\n");
}

TEST(StoreCategoryHierarchy, RepeatedIdsShowEveryEntryAndStopOnTheirOwnPath)
{
    // Both roots have id "1", so Child belongs under each of them. Nested one has id "1" as well;
    // if it took children again, the path 1, 2, 1, 2 would go on without end.
    const std::vector<EbayStoreCategorySummary> categories = {
        category("1", "First one", {}, 1), category("1", "Second one", {}, 2), category("2", "Child", "1"),
        // Its id repeats its ancestor's: shown once more, without children.
        category("1", "Nested one", "2")};
    EXPECT_EQ(outline(Hierarchy::storeCategoryHierarchy(categories)), "First one\n"
                                                                      "  Child\n"
                                                                      "    Nested one\n"
                                                                      "Second one\n"
                                                                      "  Child\n"
                                                                      "    Nested one\n");
}

TEST(StoreCategoryHierarchy, ADeepChainIsBuiltWithoutRecursionAndShownAtMostSixteenLevelsDeep)
{
    // Deeper than any call stack would take if each level were a call.
    const int depth = 50'000;
    std::vector<EbayStoreCategorySummary> categories;
    categories.reserve(depth + 1);
    // Each entry is the child of the one before, and the first has no parent, so the whole list
    // forms a single branch.
    for (int i = 0; i < depth; ++i) {
        categories.push_back(category(std::to_string(i), "c" + std::to_string(i),
                                      i == 0 ? std::nullopt : std::optional(std::to_string(i - 1))));
    }
    // This is a sibling of c15, and "c15" sorts before "side". It therefore comes after c15 and
    // all its descendants, as the very last row.
    categories.push_back(category("side", "side", "14"));
    const auto roots = Hierarchy::storeCategoryHierarchy(categories);
    std::set<std::string> all;
    for (const auto& c : categories) all.insert(c.categoryID);
    const auto rows = Hierarchy::visibleRows(roots, all);
    // The cap limits the depth shown, not the rows: all 50,001 entries must still be there.
    ASSERT_EQ(rows.size(), categories.size());
    for (std::size_t i = 0; i < 15; ++i) EXPECT_EQ(rows[i].depth, i) << i;
    // From the sixteenth level on, descendants follow their capped ancestor at its level, in tree order.
    EXPECT_EQ(rows[15].node->category.name, "c15");
    EXPECT_EQ(rows[15].depth, 15u);
    EXPECT_EQ(rows[16].node->category.name, "c16");
    EXPECT_EQ(rows.back().node->category.name, "side");
    // Its real depth is 15 as well, so here the value is its own place and not the result of
    // capping.
    EXPECT_EQ(rows.back().depth, 15u);
    for (const auto& row : rows) EXPECT_LT(row.depth, Hierarchy::maximumShownDepth);
}

TEST(StoreCategoryHierarchy, VisibleRowsFollowTheOpenIdsUnchanged)
{
    const std::vector<EbayStoreCategorySummary> categories = {category(" 1 ", "Top"), category("2", "Middle", "1"),
                                                              category("3", "Bottom", "2"), category("4", "Zed leaf")};
    const auto roots = Hierarchy::storeCategoryHierarchy(categories);
    // Writes a row as its depth, its name and a mark: "." for a leaf, "v" for an open branch, ">"
    // for a closed one. The leaf test comes first, so a leaf whose id is in the open set still
    // gets ".".
    const auto shown = [&](const std::set<std::string>& open) {
        std::string text;
        for (const auto& row : Hierarchy::visibleRows(roots, open)) {
            text += std::to_string(row.depth) + row.node->category.name +
                    (row.isLeaf()     ? "."
                     : row.isExpanded ? "v"
                                      : ">") +
                    " ";
        }
        return text;
    };
    EXPECT_EQ(shown({}), "0Top> 0Zed leaf. ");
    // The trimmed id finds the children; only the unchanged id opens the branch.
    EXPECT_EQ(shown({"1"}), "0Top> 0Zed leaf. ");
    // Middle appears but stays closed, because its own id "2" is not in the set.
    EXPECT_EQ(shown({" 1 "}), "0Topv 1Middle> 0Zed leaf. ");
    // Opening a branch does not open its children; a leaf's id opens nothing.
    EXPECT_EQ(shown({" 1 ", "2", "4"}), "0Topv 1Middlev 2Bottom. 0Zed leaf. ");
}

TEST(StoreCategoryHierarchy, RowTexts)
{
    // A name is trimmed for display and a blank one gets the placeholder. emptyText below differs:
    // it replaces only an empty message and leaves the leading space of any other.
    EXPECT_EQ(Hierarchy::displayName(category("1", "  ")), "Untitled Store Category");
    EXPECT_EQ(Hierarchy::displayName(category("1", " Hats ")), "Hats");
    EXPECT_EQ(Hierarchy::levelText(category("1", "x", {}, {}, std::nullopt)), "Level ?");
    EXPECT_EQ(Hierarchy::levelText(category("1", "x", {}, {}, 2)), "Level 2");
    EXPECT_EQ(Hierarchy::emptyText(""), "No store categories found.");
    EXPECT_EQ(Hierarchy::emptyText(" Store not subscribed."), " Store not subscribed.");
}

} // namespace
} // namespace quendral
