#include "QuendralWorkflowCore/DraftFields/DraftFieldNameLookups.h"

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

namespace quendral::DraftFieldNameLookups {

std::optional<std::string> firstFieldNameWithKey(const std::vector<std::string>& names, std::string_view key)
{
    for (const auto& name : names) {
        if (normalizedListingFieldKey(name) == key) return name;
    }
    return std::nullopt;
}

std::optional<std::string> firstFieldNameLike(const std::vector<std::string>& names, std::string_view name)
{
    return firstFieldNameWithKey(names, normalizedListingFieldKey(name));
}

bool containsIdentifierFieldName(const std::vector<std::string>& names)
{
    for (const auto& name : names) {
        if (DraftCategoryFieldValueRules::isIdentifierFieldName(name)) return true;
    }
    return false;
}

bool containsFieldKeyLike(const FieldTexts& table, std::string_view key)
{
    for (const auto& entry : table) {
        if (normalizedListingFieldKey(entry.first) == key) return true;
    }
    return false;
}

std::optional<std::pair<std::string, std::string>> entryLikeFieldName(const FieldTexts& table,
                                                                      std::string_view fieldName)
{
    const std::string key = normalizedListingFieldKey(fieldName);
    for (const auto& entry : table) {
        if (normalizedListingFieldKey(entry.first) == key) return entry;
    }
    return std::nullopt;
}

} // namespace quendral::DraftFieldNameLookups
