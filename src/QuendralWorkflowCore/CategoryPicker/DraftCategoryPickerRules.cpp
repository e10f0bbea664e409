#include "QuendralWorkflowCore/CategoryPicker/DraftCategoryPickerRules.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"

namespace quendral::DraftCategoryPickerRules {
namespace {

constexpr std::string_view spacedPathSeparator = " \\ ";
/// Ends each compact segment of a level's key, so that an empty compact
/// segment (a segment of punctuation only) still counts as a level.
constexpr char levelKeySeparator = '\x1f';

bool isAsciiAlphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

std::string compactForm(std::string_view text)
{
    if (text::isAscii(text)) {
        std::string compact;
        compact.reserve(text.size());
        for (const char c : text) {
            if (isAsciiAlphanumeric(c)) compact.push_back(text::asciiLowercased(c));
        }
        return compact;
    }
    return text::keepingAlphanumerics(text::lowercased(text));
}

std::string formattedCategoryPath(std::string_view path)
{
    const std::string trimmedPath = text::trimmed(path);
    if (trimmedPath.empty()) return "No category selected";
    return readableCategoryPath(trimmedPath);
}

std::vector<std::string> categoryPathSegments(std::string_view path)
{
    if (text::contains(path, spacedPathSeparator)) return text::trimmedNonEmpty(text::split(path, spacedPathSeparator));
    return text::trimmedNonEmpty(text::split(path, "\\"));
}

std::optional<std::string> categoryKey(const EbayCategoryOption& category)
{
    return ProfilePersistenceCoordinator::favoriteDraftCategoryKey(category);
}

bool isFavoriteCategory(const EbayCategoryOption& category, const std::vector<EbayCategoryOption>& favorites)
{
    const std::optional<std::string> key = categoryKey(category);
    if (!key) return false;
    return std::any_of(favorites.begin(), favorites.end(),
                       [&](const EbayCategoryOption& favorite) { return categoryKey(favorite) == key; });
}

std::vector<EbayCategoryOption> filteredSuggestedCategories(const std::vector<EbayCategoryOption>& suggested,
                                                            const std::vector<EbayCategoryOption>& favorites,
                                                            const EbayCategoryOption& current)
{
    std::set<std::string> seenKeys;
    for (const auto& favorite : favorites) {
        if (auto key = categoryKey(favorite)) seenKeys.insert(std::move(*key));
    }
    if (auto key = categoryKey(current)) seenKeys.insert(std::move(*key));
    std::vector<EbayCategoryOption> result;
    for (const auto& suggestion : suggested) {
        std::optional<std::string> key = categoryKey(suggestion);
        if (!key || !seenKeys.insert(std::move(*key)).second) continue;
        result.push_back(suggestion);
    }
    return result;
}

bool isSearching(std::string_view searchText) { return !text::isBlank(searchText); }

std::string favoriteSegmentLabel(std::size_t favoriteCount)
{
    return "Favorites (" + std::to_string(favoriteCount) + ")";
}

PreparedCategoryList prepareCategoryList(const std::vector<EbayCategoryOption>& categories)
{
    PreparedCategoryList prepared;
    prepared.entries.reserve(categories.size());
    std::vector<std::string> paths;
    paths.reserve(categories.size());
    // A group is found by its level's key and its exact title while building.
    std::unordered_map<std::string, std::size_t> groupIndexByLevelAndTitle;
    for (std::size_t index = 0; index < categories.size(); ++index) {
        const EbayCategoryOption& category = categories[index];
        prepared.entries.push_back(
            {.compactPath = compactForm(category.categoryPath), .compactID = compactForm(category.categoryID)});
        paths.push_back(category.categoryPath);

        const std::vector<std::string> segments = categoryPathSegments(category.categoryPath);
        std::string levelKey;
        for (std::size_t depth = 0; depth < segments.size(); ++depth) {
            std::vector<PreparedCategoryList::LevelGroup>& groups = prepared.levels[levelKey];
            const auto [found, isNew] = groupIndexByLevelAndTitle.try_emplace(levelKey + '\x1e' + segments[depth],
                                                                              groups.size());
            if (isNew) {
                groups.push_back({.title = segments[depth], .firstCategory = static_cast<std::uint32_t>(index)});
            }
            if (segments.size() > depth + 1) groups[found->second].hasChildren = true;
            levelKey += compactForm(segments[depth]);
            levelKey += levelKeySeparator;
        }
    }
    const std::vector<std::size_t> order = text::localizedCaseInsensitiveOrder(paths);
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        prepared.entries[order[rank]].pathRank = static_cast<std::uint32_t>(rank);
    }
    return prepared;
}

std::shared_ptr<const PreparedCategoryList> preparedCategoryList(const SharedCategoryList& categories)
{
    return preparedForCategoryList<PreparedCategoryList>(categories, prepareCategoryList);
}

std::vector<EbayCategoryOption> searchResults(std::string_view searchText,
                                              const std::vector<EbayCategoryOption>& categories,
                                              const PreparedCategoryList& prepared, int limit)
{
    const std::string query = text::trimmed(searchText);
    if (query.empty() || limit <= 0) return {};
    const std::string compactQuery = compactForm(query);
    if (compactQuery.empty()) return {};

    struct Match {
        int score = 0;
        std::uint32_t pathRank = 0;
        std::size_t index = 0;
    };
    std::vector<Match> matches;
    const std::size_t count = std::min(categories.size(), prepared.entries.size());
    for (std::size_t index = 0; index < count; ++index) {
        const PreparedCategoryList::Entry& entry = prepared.entries[index];
        const bool inPath = entry.compactPath.find(compactQuery) != std::string::npos;
        if (!inPath && entry.compactID.find(compactQuery) == std::string::npos) continue;
        const EbayCategoryOption& category = categories[index];
        int score = 0;
        if (inPath && entry.compactPath.starts_with(compactQuery)) score += 4;
        if (text::localizedCaseInsensitiveContains(category.categoryPath, query)) score += 2;
        if (text::localizedCaseInsensitiveContains(category.categoryID, query)) score += 1;
        matches.push_back({score, entry.pathRank, index});
    }
    const auto better = [](const Match& a, const Match& b) {
        return std::tie(b.score, a.pathRank) < std::tie(a.score, b.pathRank);
    };
    const std::size_t kept = std::min(matches.size(), static_cast<std::size_t>(limit));
    std::partial_sort(matches.begin(), matches.begin() + static_cast<std::ptrdiff_t>(kept), matches.end(), better);
    std::vector<EbayCategoryOption> result;
    result.reserve(kept);
    for (std::size_t position = 0; position < kept; ++position) result.push_back(categories[matches[position].index]);
    return result;
}

std::vector<EbayCategoryOption> searchResults(std::string_view searchText,
                                              const std::vector<EbayCategoryOption>& categories, int limit)
{
    if (!isSearching(searchText)) return {};
    return searchResults(searchText, categories, prepareCategoryList(categories), limit);
}

std::vector<CategoryHierarchyRow> hierarchyRows(const std::vector<std::string>& navigationSegments,
                                                const std::vector<EbayCategoryOption>& categories,
                                                const PreparedCategoryList& prepared)
{
    std::string levelKey;
    for (const std::string& segment : navigationSegments) {
        levelKey += compactForm(segment);
        levelKey += levelKeySeparator;
    }
    const auto level = prepared.levels.find(levelKey);
    if (level == prepared.levels.end()) return {};
    const std::string depth = std::to_string(navigationSegments.size());
    std::vector<CategoryHierarchyRow> rows;
    rows.reserve(level->second.size());
    for (const PreparedCategoryList::LevelGroup& group : level->second) {
        if (group.hasChildren) {
            rows.push_back(
                {.id = "branch|" + depth + "|" + compactForm(group.title), .title = group.title, .hasChildren = true});
        } else if (group.firstCategory < categories.size()) {
            const EbayCategoryOption& category = categories[group.firstCategory];
            rows.push_back({.id = "leaf|" + category.categoryID + "|" + category.categoryPath,
                            .title = group.title,
                            .category = category});
        }
    }
    text::sortLocalizedCaseInsensitive(rows, [](const CategoryHierarchyRow& row) { return row.title; });
    return rows;
}

bool rereadsFavoritesAfterToggle(const FavoriteDraftCategoryToggleResult& result)
{
    return result.kind != FavoriteDraftCategoryToggleResult::Kind::limitReached;
}

std::optional<FavoriteToggleFeedback> favoriteToggleFeedback(const FavoriteDraftCategoryToggleResult& result,
                                                             std::size_t favoriteCountAfter)
{
    using Kind = FavoriteDraftCategoryToggleResult::Kind;
    switch (result.kind) {
    case Kind::limitReached:
        return FavoriteToggleFeedback{
            "Favorites are limited to " + std::to_string(result.limit) + ". Remove one before adding another.", true};
    case Kind::added:
        return FavoriteToggleFeedback{"Added to favorites (" + std::to_string(favoriteCountAfter) + "/" +
                                          std::to_string(favoriteMessageLimit) + ").",
                                      false};
    case Kind::removed: return FavoriteToggleFeedback{"Removed from favorites.", false};
    case Kind::unchanged: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace quendral::DraftCategoryPickerRules
