#include "QuendralWorkflowCore/DraftReadiness/StoreCategoryCoordinator.h"

#include <algorithm>
#include <set>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace quendral {

void to_json(nlohmann::json& json, const StoreCategoryEditorOptions& value)
{
    json = JsonWriter().set("categoryIDs", value.categoryIDs).set("displayOptions", value.displayOptions).take();
}

void from_json(const nlohmann::json& json, StoreCategoryEditorOptions& value)
{
    JsonReader r(json);
    value.categoryIDs = r.required<std::vector<std::string>>("categoryIDs");
    value.displayOptions = r.required<std::vector<std::string>>("displayOptions");
}

namespace StoreCategoryCoordinator {

namespace {

std::string normalizedStoreCategoryOptionID(std::string_view categoryID)
{
    return text::lowercased(text::trimmed(categoryID));
}

/// The first category with a given normalised id wins.
DraftReadinessEvaluator::StoreCategoriesByID categoriesByNormalizedID(
    const std::vector<EbayStoreCategorySummary>& categories)
{
    DraftReadinessEvaluator::StoreCategoriesByID index;
    for (const auto& category : categories) {
        std::string key = normalizedStoreCategoryOptionID(category.categoryID);
        if (!key.empty()) index.emplace(std::move(key), &category);
    }
    return index;
}

std::string storeCategoryOptionLabel(std::string_view categoryID,
                                     const DraftReadinessEvaluator::StoreCategoriesByID& index)
{
    const std::string trimmedID = text::trimmed(categoryID);
    if (trimmedID.empty()) return {};
    if (auto label = DraftReadinessEvaluator::storeCategoryPathLabel(trimmedID, index)) return *label;
    return "Unavailable store category [" + trimmedID + "]";
}

} // namespace

std::string displayLabel(std::string_view categoryID, const std::vector<EbayStoreCategorySummary>& categories)
{
    return storeCategoryOptionLabel(categoryID, categoriesByNormalizedID(categories));
}

std::vector<std::string> leafCategoryIDs(const std::vector<EbayStoreCategorySummary>& categories)
{
    const auto index = categoriesByNormalizedID(categories);
    std::set<std::string> parents;
    for (const auto& category : categories) {
        std::string parent = normalizedStoreCategoryOptionID(category.parentCategoryID.value_or(""));
        if (!parent.empty() && index.contains(parent)) parents.insert(std::move(parent));
    }

    struct Leaf {
        std::string id;
        std::string label;
    };
    std::vector<Leaf> leaves;
    std::set<std::string> taken;
    for (const auto& category : categories) {
        std::string id = text::trimmed(category.categoryID);
        const std::string key = text::lowercased(id);
        if (id.empty() || parents.contains(key) || !taken.insert(key).second) continue;
        std::string label = storeCategoryOptionLabel(id, index);
        leaves.push_back({std::move(id), std::move(label)});
    }
    std::stable_sort(leaves.begin(), leaves.end(), [](const Leaf& a, const Leaf& b) {
        if (!text::equalsCaseInsensitive(a.label, b.label))
            return text::localizedCaseInsensitiveCompare(a.label, b.label) < 0;
        return text::localizedCaseInsensitiveCompare(a.id, b.id) < 0;
    });
    std::vector<std::string> ids;
    ids.reserve(leaves.size());
    for (auto& leaf : leaves) ids.push_back(std::move(leaf.id));
    return ids;
}

StoreCategoryEditorOptions editorOptions(const std::vector<EbayStoreCategorySummary>& storeCategories,
                                         const NormalizeValues& normalizeValues)
{
    StoreCategoryEditorOptions options;
    options.categoryIDs = leafCategoryIDs(storeCategories);
    if (normalizeValues) options.categoryIDs = normalizeValues(options.categoryIDs);
    const auto index = categoriesByNormalizedID(storeCategories);
    options.displayOptions.reserve(options.categoryIDs.size());
    for (const auto& id : options.categoryIDs) options.displayOptions.push_back(storeCategoryOptionLabel(id, index));
    return options;
}

} // namespace StoreCategoryCoordinator
} // namespace quendral
