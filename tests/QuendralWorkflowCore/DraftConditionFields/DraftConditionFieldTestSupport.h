#pragma once
// The editor's condition-field dependencies over the real key, descriptor and
// trading-card rules and the upload's condition rules, with a small
// field-name cleaner in place of the application's.

#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldCoordinator.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionSelectionRules.h"
#include "QuendralWorkflowCore/ItemSpecifics/ConditionDescriptorResolver.h"
#include "QuendralWorkflowCore/ListingText/TradingCardConditionDescriptors.h"

namespace quendral::test {

inline std::vector<std::string> cleanedDraftFieldNames(const std::vector<std::string>& names)
{
    static const std::set<std::string> placeholders = {"none", "", "na", "notapplicable"};
    std::vector<std::string> cleaned;
    std::set<std::string> seen;
    for (const std::string& name : names) {
        const std::string trimmedName = text::trimmed(name);
        const std::string key = normalizedListingFieldKey(trimmedName);
        if (trimmedName.empty() || placeholders.contains(key)) continue;
        if (seen.insert(key).second) cleaned.push_back(trimmedName);
    }
    return cleaned;
}

inline DraftConditionFieldCoordinator::Dependencies conditionFieldDependencies()
{
    return DraftConditionFieldCoordinator::Dependencies{
        .normalizeFieldKey = [](const std::string& text) { return normalizedListingFieldKey(text); },
        .normalizeDraftFieldNames = cleanedDraftFieldNames,
        .specializedConditionValues = DraftCategoryFieldValueRules::specializedConditionDisplayValues,
        .sentCondition =
            [](const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& metadata) {
                return DraftCategoryFieldValueRules::resolvedDraftUploadConditionMetadata(snapshot, metadata);
            },
        .shownCondition = DraftCategoryFieldValueRules::draftUploadConditionShownValue,
        .isTradingCardCategory =
            [](const std::string& id) { return TradingCardConditionDescriptorCatalog::isSupportedCategory(id); },
        .tradingCardFieldMetadata =
            [](const std::string& key, const std::string& id) {
                return TradingCardConditionDescriptorCatalog::fieldMetadata(key, id);
            },
        .resolveDescriptorFields = ConditionDescriptorResolver::resolveFields,
    };
}

} // namespace quendral::test
