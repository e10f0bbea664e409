#pragma once
// What the category picker shows: category keys and favourite tests, the
// suggestions left after the favourites, the ranked search over category
// paths and ids, and one level of the category tree read from the paths.
// The whole leaf list has tens of thousands of entries and the seller types
// into the search, so everything the search and the tree derive from a list
// (compact forms, the order of the paths, the tree's levels) is prepared once
// per shared list and answers each keystroke from there.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralFoundation/EnumTable.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryFavoritesCoordinator.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryListPreparation.h"

namespace quendral {

/// Which way of finding a category the picker shows.
enum class CategoryBrowseSegment { favorites, allCategories };

inline constexpr EnumTable<CategoryBrowseSegment, 2> categoryBrowseSegmentTable{{{
    {CategoryBrowseSegment::favorites, "favorites"},
    {CategoryBrowseSegment::allCategories, "allCategories"},
}}};

/// One row of the tree level on screen: a branch to walk into, or a leaf
/// category to choose.
struct CategoryHierarchyRow {
    /// "branch|<depth>|<compact title>" or "leaf|<id>|<path>".
    std::string id{};
    /// The path segment at this level, trimmed, as written in the path.
    std::string title{};
    /// A leaf row's category; none for a branch row.
    std::optional<EbayCategoryOption> category{};
    bool hasChildren = false;

    friend bool operator==(const CategoryHierarchyRow&, const CategoryHierarchyRow&) = default;
};

namespace DraftCategoryPickerRules {

/// How many matches each search shows.
inline constexpr int favoriteSearchLimit = 25;
inline constexpr int allCategoriesSearchLimit = 60;
/// The number the "added" message counts against (the store's limit).
inline constexpr int favoriteMessageLimit = 25;

/// The text lower-cased with everything but letters, marks and numbers
/// removed ("Toys & Hobbies" -> "toyshobbies").
std::string compactForm(std::string_view text);

/// The trimmed path as the seller reads it (readableCategoryPath), or "No
/// category selected" for a blank path.
std::string formattedCategoryPath(std::string_view path);
/// The trimmed, non-empty segments: split at " \ " when the path has one,
/// else at every backslash.
std::vector<std::string> categoryPathSegments(std::string_view path);
/// "id|" and the lower-cased id, else "path|" and the lower-cased path; none
/// for a category with neither.
std::optional<std::string> categoryKey(const EbayCategoryOption& category);
bool isFavoriteCategory(const EbayCategoryOption& category, const std::vector<EbayCategoryOption>& favorites);
/// The suggestions in the caller's order without the favourites, the current
/// category, repeats (the first wins) and those without a key.
std::vector<EbayCategoryOption> filteredSuggestedCategories(const std::vector<EbayCategoryOption>& suggested,
                                                            const std::vector<EbayCategoryOption>& favorites,
                                                            const EbayCategoryOption& current);
/// The search text counts once it is not blank.
bool isSearching(std::string_view searchText);
/// "Favorites (<count>)".
std::string favoriteSegmentLabel(std::size_t favoriteCount);

/// What the search and the tree need of a list, in the list's order; it
/// holds no category itself, so it is always read beside its list.
struct PreparedCategoryList {
    struct Entry {
        std::string compactPath;
        std::string compactID;
        /// The path's place in the locale's case-insensitive order (equal
        /// paths keep their list order).
        std::uint32_t pathRank = 0;
    };
    struct LevelGroup {
        std::string title;
        /// The first category of the list that ends in this group.
        std::uint32_t firstCategory = 0;
        bool hasChildren = false;
    };
    std::vector<Entry> entries;
    /// Each level's groups in order of first appearance, keyed by the
    /// compact forms of the segments above the level, joined by U+001F.
    std::unordered_map<std::string, std::vector<LevelGroup>> levels;
};

PreparedCategoryList prepareCategoryList(const std::vector<EbayCategoryOption>& categories);
/// Built once per shared list (recognised by identity) and reused while it lives.
std::shared_ptr<const PreparedCategoryList> preparedCategoryList(const SharedCategoryList& categories);

/// The categories of `categories` (prepared as `prepared`) matching the
/// search text, best first: 4 when the compact path begins with the compact
/// query, 2 when the path contains the query, 1 when the id does (both
/// ignoring case); equal scores by path. At most `limit`.
std::vector<EbayCategoryOption> searchResults(std::string_view searchText,
                                              const std::vector<EbayCategoryOption>& categories,
                                              const PreparedCategoryList& prepared, int limit);
/// The same over a short list, prepared on the spot (the favourites).
std::vector<EbayCategoryOption> searchResults(std::string_view searchText,
                                              const std::vector<EbayCategoryOption>& categories, int limit);

/// The rows of the tree level under `navigationSegments` (walked by compact
/// forms), one per distinct next segment, in title order.
std::vector<CategoryHierarchyRow> hierarchyRows(const std::vector<std::string>& navigationSegments,
                                                const std::vector<EbayCategoryOption>& categories,
                                                const PreparedCategoryList& prepared);

/// Every answer but `limitReached` has the favourites read again.
bool rereadsFavoritesAfterToggle(const FavoriteDraftCategoryToggleResult& result);
/// What a favourite toggle shows; none for `unchanged` (the old message stays).
struct FavoriteToggleFeedback {
    std::string message{};
    bool isWarning = false;

    friend bool operator==(const FavoriteToggleFeedback&, const FavoriteToggleFeedback&) = default;
};
/// `favoriteCountAfter` is the number of favourites read after the toggle.
std::optional<FavoriteToggleFeedback> favoriteToggleFeedback(const FavoriteDraftCategoryToggleResult& result,
                                                             std::size_t favoriteCountAfter);

} // namespace DraftCategoryPickerRules
} // namespace quendral
