#pragma once
// The seller's favourite categories in the listing editor's picker: which
// stored favourites still count against the local category list, whether a
// category is one, and what toggling one does (with the limit on their
// number). The local list's id and path lookups are built once per list.

#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryListPreparation.h"

namespace quendral {

/// What a toggle did.
struct FavoriteDraftCategoryToggleResult {
    enum class Kind {
        /// Not added: the list already holds `limit` favourites.
        limitReached,
        added,
        removed,
        /// The category cannot be a favourite (not in the local list, or neither id nor path).
        unchanged,
    };
    Kind kind = Kind::unchanged;
    /// The maximum, for `limitReached` only.
    int limit = 0;

    static FavoriteDraftCategoryToggleResult limitReached(int limit) { return {Kind::limitReached, limit}; }
    static FavoriteDraftCategoryToggleResult added() { return {Kind::added, 0}; }
    static FavoriteDraftCategoryToggleResult removed() { return {Kind::removed, 0}; }
    static FavoriteDraftCategoryToggleResult unchanged() { return {Kind::unchanged, 0}; }

    friend bool operator==(const FavoriteDraftCategoryToggleResult&,
                           const FavoriteDraftCategoryToggleResult&) = default;
};

namespace DraftCategoryFavoritesCoordinator {

struct ToggleResolution {
    FavoriteDraftCategoryToggleResult result{};
    /// The normalised favourites after the toggle, to be stored.
    std::vector<EbayCategoryOption> updatedFavorites{};

    friend bool operator==(const ToggleResolution&, const ToggleResolution&) = default;
};

/// The stored favourites that still count, as the local list's entries (or as
/// stored, trimmed, when the local list is empty), in stored order, once each,
/// at most `maxCount`.
std::vector<EbayCategoryOption> favoriteCategoryOptions(const std::vector<EbayCategoryOption>& favorites,
                                                        const SharedCategoryList& allCategories, int maxCount);
/// The same as favoriteCategoryOptions.
std::vector<EbayCategoryOption> reconcileFavorites(const std::vector<EbayCategoryOption>& favorites,
                                                   const SharedCategoryList& allCategories, int maxCount);

struct FavoriteQuery {
    EbayCategoryOption category{};
    const std::vector<EbayCategoryOption>& favorites;
    SharedCategoryList allCategories{};
    int maxCount = 25;
};

/// Whether one of the normalised favourites has the category's own key.
bool isFavoriteCategory(const FavoriteQuery& query);
/// Removes the category when it is a favourite, else adds it last unless the
/// list is full (`limitReached`) or it cannot be one (`unchanged`).
ToggleResolution toggleFavoriteCategory(const FavoriteQuery& query);

} // namespace DraftCategoryFavoritesCoordinator
} // namespace quendral
