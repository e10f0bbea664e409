/*
 * Sorts flat category lists, links them into a tree by trimmed parent id and flattens that tree
 * into rows. storeCategoryHierarchy works on indices: it groups entries under their parents,
 * places them depth first, and only at the end copies the categories into nested nodes.
 * sortedIndices gives the sibling order both there and in sortedStoreCategories, so the two agree.
 */
#include "QuendralWorkflowCore/SellerSettings/StoreCategoryHierarchy.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "QuendralFoundation/Text.h"

namespace quendral::StoreCategoryHierarchy {
namespace {

struct CategorySortKey {
    long long order = 0;
    std::string name;
    std::string id;
};

CategorySortKey categorySortKey(const EbayStoreCategorySummary& category)
{
    // A missing order becomes the largest value, so such categories come after the ordered ones
    // and are sorted by name among themselves.
    return {category.order.value_or(std::numeric_limits<long long>::max()),
            text::nfc(text::lowercased(text::trimmed(category.name))), text::lowercased(category.categoryID)};
}

bool sortsBefore(const CategorySortKey& a, const CategorySortKey& b)
{
    if (a.order != b.order) return a.order < b.order;
    // UTF-8 byte order is code point order.
    if (a.name != b.name) return a.name < b.name;
    return a.id < b.id;
}

/// Indices of `entries` in category order.
std::vector<std::size_t> sortedIndices(const std::vector<EbayStoreCategorySummary>& categories,
                                       std::vector<std::size_t> indices)
{
    // Each key is computed once per entry rather than in every comparison, because trimming,
    // lower-casing and normalising build new strings.
    std::vector<std::pair<CategorySortKey, std::size_t>> keyed;
    keyed.reserve(indices.size());
    for (std::size_t index : indices) keyed.emplace_back(categorySortKey(categories[index]), index);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return sortsBefore(a.first, b.first); });
    for (std::size_t i = 0; i < keyed.size(); ++i) indices[i] = keyed[i].second;
    return indices;
}

constexpr std::size_t noNode = std::numeric_limits<std::size_t>::max();

} // namespace

std::vector<EbayStoreCategorySummary> sortedStoreCategories(std::vector<EbayStoreCategorySummary> categories)
{
    std::vector<std::size_t> indices(categories.size());
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = i;
    std::vector<EbayStoreCategorySummary> sorted;
    sorted.reserve(categories.size());
    for (std::size_t index : sortedIndices(categories, std::move(indices))) {
        // Moving out is possible because sortedIndices has finished reading the categories before
        // the loop starts and yields each index once.
        sorted.push_back(std::move(categories[index]));
    }
    return sorted;
}

std::vector<StoreCategoryHierarchyNodeModel> storeCategoryHierarchy(
    const std::vector<EbayStoreCategorySummary>& categories)
{
    std::vector<std::string> trimmedIDs;
    trimmedIDs.reserve(categories.size());
    std::unordered_set<std::string> knownIDs;
    for (const EbayStoreCategorySummary& category : categories) {
        trimmedIDs.push_back(text::trimmed(category.categoryID));
        // Blank ids stay out of the set but keep their place in trimmedIDs, which must run
        // parallel to categories.
        if (!trimmedIDs.back().empty()) knownIDs.insert(trimmedIDs.back());
    }
    std::vector<std::size_t> topLevel;
    std::unordered_map<std::string, std::vector<std::size_t>> childrenByParent;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const std::string parent = text::trimmed(categories[i].parentCategoryID.value_or(""));
        // Entries in a parent loop all have known parents, so none of them lands in topLevel and
        // the walk below never reaches them.
        if (parent.empty() || !knownIDs.contains(parent)) {
            topLevel.push_back(i);
        } else {
            childrenByParent[parent].push_back(i);
        }
    }

    // The nodes in depth-first order, each placed in its parent's list or, at
    // the deepest shown level, in the list that holds its capped ancestor.
    struct PlacedNode {
        std::size_t entry = 0;
        std::vector<std::size_t> children;
    };
    // Nodes refer to each other by index, since pointers into this vector would break when it
    // grows.
    std::vector<PlacedNode> placed;
    std::vector<std::size_t> roots;
    struct Frame {
        std::size_t node = 0;
        std::vector<std::size_t> childEntries;
        std::size_t next = 0;
        /// Where this node's children go (noNode: the top level) and at which depth.
        std::size_t childContainer = noNode;
        std::size_t childDepth = 0;
    };
    std::vector<Frame> stack;
    std::unordered_set<std::string> path;

    const auto place = [&](std::size_t entry, std::size_t container, std::size_t depth) {
        const std::size_t node = placed.size();
        placed.push_back({entry, {}});
        (container == noNode ? roots : placed[container].children).push_back(node);
        const std::string& id = trimmedIDs[entry];
        // The node is already placed at this point; only its descent is stopped. Without the path
        // check, a repeated id on its own branch would expand forever.
        if (id.empty() || path.contains(id)) return;
        const auto children = childrenByParent.find(id);
        if (children == childrenByParent.end()) return;
        path.insert(id);
        // With 16 levels, a node at depth 14 puts its children into its own list at depth 15. A
        // node at depth 15 is at the cap, so its children join the list that holds it and stay at
        // depth 15.
        const bool atCap = depth + 1 >= maximumShownDepth;
        stack.push_back({node, sortedIndices(categories, children->second), 0, atCap ? container : node,
                         atCap ? depth : depth + 1});
    };

    for (std::size_t entry : sortedIndices(categories, std::move(topLevel))) {
        place(entry, noNode, 0);
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.childEntries.size()) {
                // The id blocks repeats only below this node. Once the branch is done, another
                // entry with the same id elsewhere can expand again.
                path.erase(trimmedIDs[placed[frame.node].entry]);
                stack.pop_back();
                continue;
            }
            // The child is copied and next advanced before place runs, because place may push onto
            // the stack and leave the frame reference dangling.
            const std::size_t child = frame.childEntries[frame.next++];
            place(child, frame.childContainer, frame.childDepth);
        }
    }

    // Children were placed after their parents, so building from the back
    // finds every child already built.
    std::vector<std::optional<StoreCategoryHierarchyNodeModel>> built(placed.size());
    for (std::size_t i = placed.size(); i-- > 0;) {
        StoreCategoryHierarchyNodeModel node{categories[placed[i].entry], {}};
        node.children.reserve(placed[i].children.size());
        // Each node sits in exactly one list, so its built value is moved out only once.
        for (std::size_t child : placed[i].children) node.children.push_back(std::move(*built[child]));
        built[i] = std::move(node);
    }
    std::vector<StoreCategoryHierarchyNodeModel> result;
    result.reserve(roots.size());
    for (std::size_t root : roots) result.push_back(std::move(*built[root]));
    return result;
}

std::vector<VisibleRow> visibleRows(const std::vector<StoreCategoryHierarchyNodeModel>& roots,
                                    const std::set<std::string>& expandedIDs)
{
    std::vector<VisibleRow> rows;
    std::vector<std::pair<const StoreCategoryHierarchyNodeModel*, std::size_t>> stack;
    // Pushed in reverse so that the first root is popped first; the children below are pushed the
    // same way.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) stack.emplace_back(&*root, 0);
    while (!stack.empty()) {
        // This copies the pair, so node and depth stay valid after the pop.
        const auto [node, depth] = stack.back();
        stack.pop_back();
        // A leaf never counts as expanded, even when its id is in the set.
        const bool isExpanded = !node->children.empty() && expandedIDs.contains(node->category.categoryID);
        rows.push_back({node, depth, isExpanded});
        if (!isExpanded) continue;
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) {
            stack.emplace_back(&*child, depth + 1);
        }
    }
    return rows;
}

std::string displayName(const EbayStoreCategorySummary& category)
{
    std::string name = text::trimmed(category.name);
    return name.empty() ? std::string("Untitled Store Category") : name;
}

std::string levelText(const EbayStoreCategorySummary& category)
{
    return category.level ? "Level " + std::to_string(*category.level) : std::string("Level ?");
}

std::string emptyText(const std::string& statusMessage)
{
    return statusMessage.empty() ? std::string("No store categories found.") : statusMessage;
}

} // namespace quendral::StoreCategoryHierarchy
