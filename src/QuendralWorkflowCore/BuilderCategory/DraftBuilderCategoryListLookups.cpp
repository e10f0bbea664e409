// The category stage looks a few ids and paths up in lists of tens of
// thousands of leaves on every row; the keys are made once per list.

#include <list>
#include <mutex>
#include <utility>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionRules.h"

namespace quendral::DraftBuilderCategorySelectionCoordinator {
namespace {

/// Listed ids are ASCII digits almost always; only other text needs ICU.
std::string lookupLowercasedText(std::string_view value)
{
    std::string lowered(value);
    for (char& c : lowered) {
        if (static_cast<unsigned char>(c) >= 0x80) return text::lowercased(value);
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

CategoryListLookups builtCategoryListLookups(const EbayCategoryCandidateIndex& categories)
{
    CategoryListLookups lookups;
    for (const auto& option : categories.cleanedCategoryOptions()) {
        std::string comparable = normalizedComparableText(option.categoryPath);
        lookups.comparablePaths.insert(comparable);
        if (categoryPathRepresentsParts(option.categoryPath)) {
            lookups.partsCategories.push_back({option, normalizedCategorySegments(option.categoryPath)});
        }
        if (option.categoryID.empty()) continue;
        lookups.optionsByLowercasedID.emplace(lookupLowercasedText(option.categoryID), option);
        lookups.optionsByLowercasedPath.emplace(lookupLowercasedText(option.categoryPath), option);
        lookups.optionsByComparablePath.emplace(std::move(comparable), option);
    }
    return lookups;
}

} // namespace

std::shared_ptr<const CategoryListLookups> categoryListLookups(const EbayCategoryCandidateIndex& categories)
{
    // Each entry keeps a copy of its index, so the prepared data it is keyed
    // by stays alive (and its address unique) while the entry is cached.
    struct Entry {
        EbayCategoryCandidateIndex index;
        std::shared_ptr<const CategoryListLookups> lookups;
    };
    struct Cache {
        std::mutex mutex;
        std::list<Entry> recent;
    };
    constexpr std::size_t keptLists = 4;
    static Cache cache;
    {
        const std::lock_guard lock(cache.mutex);
        for (auto it = cache.recent.begin(); it != cache.recent.end(); ++it) {
            if (&it->index.data() == &categories.data()) {
                cache.recent.splice(cache.recent.begin(), cache.recent, it);
                return cache.recent.front().lookups;
            }
        }
    }
    auto lookups = std::make_shared<const CategoryListLookups>(builtCategoryListLookups(categories));
    const std::lock_guard lock(cache.mutex);
    cache.recent.push_front(Entry{categories, lookups});
    if (cache.recent.size() > keptLists) cache.recent.pop_back();
    return lookups;
}

std::shared_ptr<const EbayCategoryCandidateIndex> preparedAvailableCategories(const SharedCategoryList& categories)
{
    return preparedForCategoryList<EbayCategoryCandidateIndex>(categories, EbayCategoryCandidateIndex::forCategories);
}

std::optional<EbayCategoryOption> resolvedCategory(std::string_view categoryID, std::string_view categoryPath,
                                                   const std::map<std::string, EbayCategoryOption>& categoriesByID)
{
    const std::string id = text::trimmed(categoryID);
    if (id.empty()) return std::nullopt;
    if (const auto found = categoriesByID.find(lookupLowercasedText(id)); found != categoriesByID.end()) {
        return found->second;
    }
    std::string path = text::trimmed(categoryPath);
    if (path.empty()) path = "eBay Category " + id;
    return EbayCategoryOption{id, path};
}

std::optional<EbayCategoryOption> concreteLLMCategory(const EbayCategorySelection& selection,
                                                      const EbayCategoryCandidateIndex& availableCategories)
{
    const auto lookups = categoryListLookups(availableCategories);
    const std::string id = text::trimmed(selection.categoryID);
    if (!id.empty()) {
        if (const auto found = lookups->optionsByLowercasedID.find(lookupLowercasedText(id));
            found != lookups->optionsByLowercasedID.end()) {
            return found->second;
        }
    }
    // The path as answered, then ignoring case, then in comparable form.
    const std::string path = text::trimmed(selection.categoryPath);
    for (const auto& option : availableCategories.cleanedCategoryOptions()) {
        if (!option.categoryID.empty() && option.categoryPath == path) return option;
    }
    if (const auto found = lookups->optionsByLowercasedPath.find(lookupLowercasedText(path));
        found != lookups->optionsByLowercasedPath.end()) {
        return found->second;
    }
    const std::string comparable = normalizedComparableText(path);
    if (comparable.empty()) return std::nullopt;
    if (const auto found = lookups->optionsByComparablePath.find(comparable);
        found != lookups->optionsByComparablePath.end()) {
        return found->second;
    }
    return std::nullopt;
}

} // namespace quendral::DraftBuilderCategorySelectionCoordinator
