#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryFavoritesCoordinator.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"

namespace quendral::DraftCategoryFavoritesCoordinator {
namespace {

/// The local list indexed by trimmed, lower-cased id and path (the later
/// entry of a key wins), built once per list.
struct FavoriteListLookups {
    bool listIsEmpty = true;
    std::map<std::string, EbayCategoryOption> byID;
    std::map<std::string, EbayCategoryOption> byPath;
};

FavoriteListLookups favoriteListLookups(const std::vector<EbayCategoryOption>& categories)
{
    FavoriteListLookups lookups;
    lookups.listIsEmpty = categories.empty();
    for (const auto& option : categories) {
        const std::string id = text::lowercased(text::trimmed(option.categoryID));
        const std::string path = text::lowercased(text::trimmed(option.categoryPath));
        if (!id.empty()) lookups.byID.insert_or_assign(id, option);
        if (!path.empty()) lookups.byPath.insert_or_assign(path, option);
    }
    return lookups;
}

std::vector<EbayCategoryOption> favoriteNormalizedList(const std::vector<EbayCategoryOption>& favorites,
                                                       const FavoriteListLookups& lookups, int maxCount)
{
    std::vector<EbayCategoryOption> result;
    std::set<std::string> takenKeys;
    for (const auto& favorite : favorites) {
        if (static_cast<int>(result.size()) >= maxCount) break;
        const std::string id = text::trimmed(favorite.categoryID);
        const std::string path = text::trimmed(favorite.categoryPath);
        std::optional<EbayCategoryOption> candidate;
        if (lookups.listIsEmpty) {
            if (id.empty() && path.empty()) continue;
            candidate = EbayCategoryOption{id, path};
        } else {
            if (!id.empty()) {
                if (const auto found = lookups.byID.find(text::lowercased(id)); found != lookups.byID.end()) {
                    candidate = found->second;
                }
            }
            if (!candidate && !path.empty()) {
                if (const auto found = lookups.byPath.find(text::lowercased(path)); found != lookups.byPath.end()) {
                    candidate = found->second;
                }
            }
            if (!candidate) continue;
        }
        const auto key = ProfilePersistenceCoordinator::favoriteDraftCategoryKey(*candidate);
        if (!key || !takenKeys.insert(*key).second) continue;
        result.push_back(std::move(*candidate));
    }
    return result;
}

std::shared_ptr<const FavoriteListLookups> favoriteLookupsFor(const SharedCategoryList& allCategories)
{
    return preparedForCategoryList<FavoriteListLookups>(allCategories, favoriteListLookups);
}

} // namespace

std::vector<EbayCategoryOption> favoriteCategoryOptions(const std::vector<EbayCategoryOption>& favorites,
                                                        const SharedCategoryList& allCategories, int maxCount)
{
    return favoriteNormalizedList(favorites, *favoriteLookupsFor(allCategories), maxCount);
}

std::vector<EbayCategoryOption> reconcileFavorites(const std::vector<EbayCategoryOption>& favorites,
                                                   const SharedCategoryList& allCategories, int maxCount)
{
    return favoriteCategoryOptions(favorites, allCategories, maxCount);
}

bool isFavoriteCategory(const FavoriteQuery& query)
{
    const auto key = ProfilePersistenceCoordinator::favoriteDraftCategoryKey(query.category);
    if (!key) return false;
    const auto favorites = favoriteNormalizedList(query.favorites, *favoriteLookupsFor(query.allCategories),
                                                  query.maxCount);
    return std::any_of(favorites.begin(), favorites.end(), [&](const EbayCategoryOption& favorite) {
        return ProfilePersistenceCoordinator::favoriteDraftCategoryKey(favorite) == key;
    });
}

ToggleResolution toggleFavoriteCategory(const FavoriteQuery& query)
{
    const auto lookups = favoriteLookupsFor(query.allCategories);
    std::vector<EbayCategoryOption> current = favoriteNormalizedList(query.favorites, *lookups, query.maxCount);
    const auto single = favoriteNormalizedList({query.category}, *lookups, 1);
    if (single.empty()) return {FavoriteDraftCategoryToggleResult::unchanged(), current};
    const EbayCategoryOption& target = single.front();
    const auto key = ProfilePersistenceCoordinator::favoriteDraftCategoryKey(target);
    if (!key) return {FavoriteDraftCategoryToggleResult::unchanged(), current};

    const auto existing = std::find_if(current.begin(), current.end(), [&](const EbayCategoryOption& favorite) {
        return ProfilePersistenceCoordinator::favoriteDraftCategoryKey(favorite) == key;
    });
    if (existing != current.end()) {
        current.erase(existing);
        return {FavoriteDraftCategoryToggleResult::removed(), current};
    }
    if (static_cast<int>(current.size()) >= query.maxCount) {
        return {FavoriteDraftCategoryToggleResult::limitReached(query.maxCount), current};
    }
    current.push_back(target);
    return {FavoriteDraftCategoryToggleResult::added(), favoriteNormalizedList(current, *lookups, query.maxCount)};
}

} // namespace quendral::DraftCategoryFavoritesCoordinator
