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

} // namespace quendral::DraftFieldNameLookups
