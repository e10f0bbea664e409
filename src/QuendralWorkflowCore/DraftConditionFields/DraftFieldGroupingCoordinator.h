#pragma once
// Which item-specific fields the draft editor shows in its Required,
// Recommended and Optional groups, and which field holds the product
// identifier: the EPID field and the root condition field never show, the
// condition's supporting fields leave when condition-driven rules apply, the
// condition fields a condition makes mandatory move to Required, and a
// fallback identifier field is added when no listed field carries the
// identifier. Pure and synchronous; never fails.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralWorkflowCore/DraftConditionFields/ConditionDrivenFieldRules.h"

namespace quendral {

struct ItemSpecificFieldGroups {
    std::vector<std::string> requiredFieldNames{};
    std::vector<std::string> recommendedFieldNames{};
    std::vector<std::string> optionalFieldNames{};
    /// The field that holds the product identifier, if any.
    std::optional<std::string> identifierFieldName{};

    friend bool operator==(const ItemSpecificFieldGroups&, const ItemSpecificFieldGroups&) = default;
};

namespace DraftFieldGroupingCoordinator {

struct Dependencies {
    std::function<ConditionDrivenFieldRules(const ListingEditorSnapshot& snapshot,
                                            const DraftCategoryEditMetadata& categoryEditMetadata)>
        conditionDrivenFieldRules;
    /// True for "epid" and "ebayproductid" keys.
    std::function<bool(const std::string& name)> isEPIDSpecificFieldName;
    std::function<bool(const std::string& name)> isGenericConditionFieldName;
    std::function<bool(const std::string& name)> isConditionSupportFieldName;
    std::function<std::vector<std::string>(const std::vector<std::string>& names)> normalizeDraftFieldNames;
    std::function<std::string(const std::string& text)> normalizeFieldKey;
    /// The listed field that holds an identifier of the type, if any.
    std::function<std::optional<std::string>(const std::vector<std::string>& fieldNames,
                                             const std::string& identifierType)>
        resolvedIdentifierFieldNameInSpecifics;
    /// The name to add for the identifier when no listed field holds it.
    std::function<std::optional<std::string>(const std::string& identifierType, const std::string& identifierValue)>
        fallbackIdentifierFieldName;
};

struct GroupingRequest {
    ListingEditorSnapshot snapshot{};
    std::vector<std::string> requiredFieldNames{};
    std::vector<std::string> recommendedFieldNames{};
    std::vector<std::string> optionalFieldNames{};
    std::string identifierType{};
    std::string identifierValue{};
    DraftCategoryEditMetadata categoryEditMetadata{};
};

ItemSpecificFieldGroups groupedFieldNames(const GroupingRequest& request, const Dependencies& dependencies);

} // namespace DraftFieldGroupingCoordinator
} // namespace quendral
