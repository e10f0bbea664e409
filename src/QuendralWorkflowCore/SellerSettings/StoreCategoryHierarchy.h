#pragma once
// The seller's eBay store categories as a tree: eBay sends a flat list in
// which each category names its parent by id. The tree is built once per
// snapshot and flattened to the rows a list shows for a set of open branches.
// Both walks use an explicit stack, never recursion: the parent chain comes
// from eBay's answer, so its depth is not ours to trust.

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"

namespace quendral {

struct StoreCategoryHierarchyNodeModel {
    EbayStoreCategorySummary category;
    std::vector<StoreCategoryHierarchyNodeModel> children;

    const std::string& id() const { return category.categoryID; }

    friend bool operator==(const StoreCategoryHierarchyNodeModel&, const StoreCategoryHierarchyNodeModel&) = default;
};

namespace StoreCategoryHierarchy {

/// Levels shown at most; categories deeper than that show at the last level,
/// right after their ancestor there, in tree order.
inline constexpr std::size_t maximumShownDepth = 16;

/// Order among siblings: `order` (missing counts as the largest), then the
/// trimmed, lower-cased name in code point order after canonical
/// normalisation, then the id ignoring case. Stable.
std::vector<EbayStoreCategorySummary> sortedStoreCategories(std::vector<EbayStoreCategorySummary> categories);

/// The sorted top-level nodes with their subtrees. A parent missing from the
/// list makes its children top-level; self-parents and parent loops that
/// never reach the top are left out; an id repeated on its own path shows
/// once more without children.
std::vector<StoreCategoryHierarchyNodeModel> storeCategoryHierarchy(
    const std::vector<EbayStoreCategorySummary>& categories);

/// One visible row of the tree.
struct VisibleRow {
    const StoreCategoryHierarchyNodeModel* node = nullptr;
    std::size_t depth = 0;
    bool isExpanded = false;
    bool isLeaf() const { return node->children.empty(); }
};
/// The rows shown when the branches whose ids (unchanged) are in
/// `expandedIDs` are open, in tree order. Valid while `roots` lives unchanged.
std::vector<VisibleRow> visibleRows(const std::vector<StoreCategoryHierarchyNodeModel>& roots,
                                    const std::set<std::string>& expandedIDs);

/// The trimmed name; "Untitled Store Category" when blank.
std::string displayName(const EbayStoreCategorySummary& category);
/// "Level 2"; "Level ?" without a level.
std::string levelText(const EbayStoreCategorySummary& category);
/// What the open section shows without categories: the status message as
/// given, else "No store categories found.".
std::string emptyText(const std::string& statusMessage);

} // namespace StoreCategoryHierarchy
} // namespace quendral
