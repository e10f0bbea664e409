#include "QuendralWorkflowCore/DraftFields/CustomItemSpecificRules.h"

#include <algorithm>
#include <array>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldCoordinator.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionValueLabels.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftFieldEditorRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldNameLookups.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSpecificLimitRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"

namespace quendral::CustomItemSpecificRules {

namespace {

bool categoryListsFieldKey(const DraftCategoryEditMetadata& metadata, const std::string& key)
{
    for (const auto* names :
         {&metadata.requiredFieldNames, &metadata.recommendedFieldNames, &metadata.optionalFieldNames}) {
        if (DraftFieldNameLookups::firstFieldNameWithKey(*names, key)) return true;
    }
    return metadata.fieldMetadataByNormalizedName.contains(key);
}

/// Values under `kept` stay: spellings that show in rows of their own.
void removeCustomSpecificKey(ListingEditorSnapshot& snapshot, const std::string& key,
                             const std::vector<std::string>& kept = {})
{
    std::erase_if(snapshot.optionalFieldNames,
                  [&key](const std::string& name) { return normalizedListingFieldKey(name) == key; });
    std::erase_if(snapshot.fieldValuesByName, [&key, &kept](const auto& entry) {
        return normalizedListingFieldKey(entry.first) == key &&
               std::find(kept.begin(), kept.end(), entry.first) == kept.end();
    });
}

void removeFieldSpelling(ListingEditorSnapshot& snapshot, const std::string& name)
{
    std::erase(snapshot.optionalFieldNames, name);
    snapshot.fieldValuesByName.erase(name);
}

} // namespace

bool isCustomItemSpecificFieldName(std::string_view name, const DraftCategoryEditMetadata& categoryEditMetadata)
{
    static const std::array<std::string_view, 14> builtInKeys = {
        "title",    "condition",      "description", "price",        "listprice",      "suggestedlistprice",
        "category", "itemcategory",   "categoryid",  "categorypath", "identifiertype", "identifiervalue",
        "sku",      "customlabelsku",
    };
    const std::string key = normalizedListingFieldKey(name);
    if (key.empty()) return false;
    if (std::find(builtInKeys.begin(), builtInKeys.end(), key) != builtInKeys.end()) return false;
    if (EbayDraftPublishFieldKey::isReservedFieldName(name)) return false;
    if (DraftCategoryFieldValueRules::isIdentifierFieldName(name)) return false;
    const auto& conditionRules = DraftListingFieldRules::draftConditionFieldDependencies();
    const std::string nameText(name);
    if (DraftConditionFieldCoordinator::isGenericConditionFieldName(nameText, conditionRules) ||
        DraftConditionFieldCoordinator::isConditionSupportFieldName(nameText, conditionRules)) {
        return false;
    }
    if (SavedDraftFieldEditorRules::isCategoryControlledField(name)) return false;
    return !categoryListsFieldKey(categoryEditMetadata, key);
}

std::variant<ListingEditorSnapshot, std::string> savedCustomItemSpecific(
    const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& categoryEditMetadata,
    const SaveRequest& request)
{
    namespace Policy = EbayItemSpecificConstraintPolicy;
    const std::string name = text::trimmed(request.fieldName);
    if (name.empty()) return std::string("Custom item specific name is required.");
    // Never cut: a name cut short would be a different item specific.
    if (Policy::nameRefusal(name)) return std::string(nameTooLongMessage);
    const std::string key = normalizedListingFieldKey(name);
    if (key.empty()) return std::string("Enter a valid custom item specific name.");

    const std::optional<std::string> oldKey = request.existingFieldName
                                                  ? std::optional(normalizedListingFieldKey(*request.existingFieldName))
                                                  : std::nullopt;
    const bool keepsOwnKey = oldKey && *oldKey == key &&
                             (!request.editsOneSpelling || name == text::trimmed(*request.existingFieldName));
    if (!isCustomItemSpecificFieldName(name, categoryEditMetadata) && !keepsOwnKey) {
        return std::string(
            "This field is already managed by the category. Use the standard item specifics section instead.");
    }

    std::vector<std::string> names = snapshot.requiredFieldNames;
    names.insert(names.end(), snapshot.recommendedFieldNames.begin(), snapshot.recommendedFieldNames.end());
    names.insert(names.end(), snapshot.optionalFieldNames.begin(), snapshot.optionalFieldNames.end());
    for (const auto& entry : snapshot.fieldValuesByName) names.push_back(entry.first);
    for (const std::string& existing : DraftConditionValueLabels::normalizedDraftFieldNames(names)) {
        if (normalizedListingFieldKey(existing) == key && !keepsOwnKey) {
            return "An item specific named '" + name + "' already exists.";
        }
    }

    // The value is never cut: a rename must not lose what the row held.
    const std::string value = text::trimmed(request.value);

    ListingEditorSnapshot updated = snapshot;
    if (request.editsOneSpelling && request.existingFieldName) {
        // The shown name it spells again keeps its own value and its place.
        removeFieldSpelling(updated, *request.existingFieldName);
        if (!keepsOwnKey) {
            removeCustomSpecificKey(updated, key);
            updated.optionalFieldNames.push_back(name);
        }
    } else {
        const std::vector<std::string> kept = request.existingFieldName ? DraftListingFieldRules::otherValueSpellings(
                                                                              snapshot, *request.existingFieldName)
                                                                        : std::vector<std::string>{};
        if (oldKey) removeCustomSpecificKey(updated, *oldKey, kept);
        removeCustomSpecificKey(updated, key, kept);
        updated.optionalFieldNames.push_back(name);
    }
    if (!value.empty()) {
        updated.fieldValuesByName[name] = value;
    }
    updated.optionalFieldNames = DraftConditionValueLabels::normalizedDraftFieldNames(updated.optionalFieldNames);
    if (!DraftCategoryFieldValueRules::draftItemSpecificCountAllows(snapshot, updated, categoryEditMetadata))
        return std::string(tooManyItemSpecificsMessage);
    return updated;
}

bool valueIsLongerThanEbayTakes(std::string_view fieldName, std::string_view value)
{
    return EbayItemSpecificConstraintPolicy::valueRefusal(text::trimmed(fieldName), text::trimmed(value), nullptr)
        .has_value();
}

std::optional<ListingEditorSnapshot> withoutCustomItemSpecific(const ListingEditorSnapshot& snapshot,
                                                               std::string_view fieldName)
{
    const std::string key = normalizedListingFieldKey(fieldName);
    if (key.empty()) return std::nullopt;
    ListingEditorSnapshot updated = snapshot;
    removeCustomSpecificKey(updated, key);
    return updated;
}

std::optional<ListingEditorSnapshot> withoutCustomItemSpecificRow(const ListingEditorSnapshot& snapshot,
                                                                  std::string_view fieldName, bool editsOneSpelling)
{
    if (!editsOneSpelling) {
        const std::string key = normalizedListingFieldKey(fieldName);
        if (key.empty()) return std::nullopt;
        ListingEditorSnapshot updated = snapshot;
        removeCustomSpecificKey(updated, key, DraftListingFieldRules::otherValueSpellings(snapshot, fieldName));
        return updated;
    }
    ListingEditorSnapshot updated = snapshot;
    removeFieldSpelling(updated, std::string(fieldName));
    return updated;
}

} // namespace quendral::CustomItemSpecificRules
