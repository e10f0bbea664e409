// Turning the store category text a draft holds (an id, a name, a path label,
// a label with the id in square brackets, or a sentence naming a category)
// into the id of one of the seller's synced store categories. A name or a
// path label is read by the one matcher of a text to a listed entry.

#include <set>
#include <string>

#include "QuendralDomain/Drafts/PhraseDenial.h"
#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace quendral::DraftReadinessEvaluator {

namespace {

std::string storeCategoryKey(std::string_view categoryID) { return text::lowercased(text::trimmed(categoryID)); }

/// Later categories with the same key replace earlier ones.
StoreCategoriesByID storeCategoryMatchingIndex(const std::vector<EbayStoreCategorySummary>& categories)
{
    StoreCategoriesByID index;
    for (const auto& category : categories) {
        std::string key = storeCategoryKey(category.categoryID);
        if (!key.empty()) index.insert_or_assign(std::move(key), &category);
    }
    return index;
}

std::string resolvedStoreCategoryIDIn(std::string_view text, const std::vector<EbayStoreCategorySummary>& categories,
                                      const StoreCategoriesByID& index)
{
    const std::string wanted = text::trimmed(text);
    if (wanted.empty()) return {};
    if (const auto found = index.find(text::lowercased(wanted)); found != index.end()) return found->second->categoryID;
    // A name, else a full path label, as the seller spells it.
    const SellerSpelledEntries names{.count = categories.size(),
                                     .text = [&](std::size_t i) -> std::string_view { return categories[i].name; }};
    if (const auto named = sellerSpelledEntryIndex(wanted, names)) return categories[*named].categoryID;
    std::vector<std::string> labels;
    labels.reserve(categories.size());
    for (const auto& category : categories)
        labels.push_back(storeCategoryPathLabel(text::trimmed(category.categoryID), index).value_or(""));
    if (const auto labelled = sellerSpelledEntryIndex(
            wanted, {.count = labels.size(), .text = [&](std::size_t i) -> std::string_view { return labels[i]; }}))
        return categories[*labelled].categoryID;
    if (const auto bracketed = undeniedLastBracketedText(wanted)) {
        std::string inner = resolvedStoreCategoryIDIn(*bracketed, categories, index);
        if (!inner.empty()) return inner;
    }
    // A longer text that holds a category's name names another category, or
    // none the seller has: it is refused by name, never taken for the shorter.
    return {};
}

} // namespace

std::optional<std::string> storeCategoryPathLabel(std::string_view categoryID,
                                                  const StoreCategoriesByID& categoriesByID)
{
    const std::string key = storeCategoryKey(categoryID);
    if (key.empty()) return std::nullopt;
    auto found = categoriesByID.find(key);
    if (found == categoriesByID.end()) return std::nullopt;

    std::vector<std::string> names;
    std::set<std::string> visited;
    const EbayStoreCategorySummary* category = found->second;
    while (category) {
        const std::string ownKey = storeCategoryKey(category->categoryID);
        if (!ownKey.empty() && !visited.insert(ownKey).second) break;
        const std::string name = text::trimmed(category->name);
        names.push_back(name.empty() ? "Untitled Store Category" : name);
        const std::string parentKey = storeCategoryKey(category->parentCategoryID.value_or(""));
        if (parentKey.empty()) break;
        found = categoriesByID.find(parentKey);
        category = found == categoriesByID.end() ? nullptr : found->second;
    }
    if (names.empty()) return std::nullopt;
    std::string label;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!label.empty()) label += " > ";
        label += *name;
    }
    return label;
}

std::string resolvedStoreCategoryID(std::string_view text, const std::vector<EbayStoreCategorySummary>& categories)
{
    if (text::isBlank(text)) return {};
    return resolvedStoreCategoryIDIn(text, categories, storeCategoryMatchingIndex(categories));
}

} // namespace quendral::DraftReadinessEvaluator
