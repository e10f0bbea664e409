#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionValueLabels.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftOptionLabels.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionSelectionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"
#include "QuendralWorkflowCore/ItemSpecifics/ConditionDescriptorResolver.h"
#include "QuendralWorkflowCore/ListingText/IdentifierFieldResolutionCoordinator.h"
#include "QuendralWorkflowCore/ListingText/TradingCardConditionDescriptors.h"

namespace quendral::DraftListingFieldRules {

namespace {

std::string trimmedListingFieldValue(const ListingEditorSnapshot& snapshot, std::string_view key)
{
    const auto found = snapshot.fieldValuesByName.find(std::string(key));
    return found == snapshot.fieldValuesByName.end() ? std::string() : text::trimmed(found->second);
}

void storeOrRemoveListingField(ListingEditorSnapshot& snapshot, std::string_view key, std::string value)
{
    if (value.empty()) {
        snapshot.fieldValuesByName.erase(std::string(key));
    } else {
        snapshot.fieldValuesByName[std::string(key)] = std::move(value);
    }
}

} // namespace

const DraftConditionFieldCoordinator::Dependencies& draftConditionFieldDependencies()
{
    static const DraftConditionFieldCoordinator::Dependencies dependencies{
        .normalizeFieldKey = [](const std::string& text) { return normalizedListingFieldKey(text); },
        .normalizeDraftFieldNames = DraftConditionValueLabels::normalizedDraftFieldNames,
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
    return dependencies;
}

void setSnapshotText(ListingEditorSnapshot& snapshot, SnapshotTextField field, std::string_view text)
{
    snapshot.*field = std::string(text);
}

std::string aspectFieldValue(const ListingEditorSnapshot& snapshot, std::string_view fieldName)
{
    return snapshot.fieldValue(fieldName);
}

namespace {

/// A name no field list holds, beside another spelling of its field key that
/// a list holds or that holds a value.
bool isSecondSpelling(const ListingEditorSnapshot& snapshot, const std::string& name)
{
    const std::string key = normalizedListingFieldKey(name);
    if (key.empty()) return false;
    bool otherSpelling = false;
    for (const auto* names :
         {&snapshot.requiredFieldNames, &snapshot.recommendedFieldNames, &snapshot.optionalFieldNames}) {
        for (const std::string& listed : *names) {
            if (listed == name) return false;
            if (normalizedListingFieldKey(listed) == key) otherSpelling = true;
        }
    }
    for (const auto& [stored, value] : snapshot.fieldValuesByName) {
        if (stored != name && normalizedListingFieldKey(stored) == key && !text::trimmed(value).empty())
            otherSpelling = true;
    }
    return otherSpelling;
}

} // namespace

void setAspectFieldValue(ListingEditorSnapshot& snapshot, std::string_view fieldName, std::string_view text)
{
    const std::string name(fieldName);
    if (text::trimmed(text).empty() && isSecondSpelling(snapshot, name)) {
        // A second spelling's row exists only through its value: cleared, it
        // leaves nothing behind.
        snapshot.fieldValuesByName.erase(name);
        return;
    }
    snapshot.fieldValuesByName[name] = std::string(text);
}

std::string aspectValueFieldName(const ListingEditorSnapshot& snapshot, std::string_view fieldName)
{
    if (!text::trimmed(snapshot.fieldValue(fieldName)).empty()) return std::string(fieldName);
    const std::string key = normalizedListingFieldKey(fieldName);
    for (const auto& [name, value] : snapshot.fieldValuesByName) {
        if (!key.empty() && normalizedListingFieldKey(name) == key && !text::trimmed(value).empty()) return name;
    }
    return std::string(fieldName);
}

std::vector<std::string> otherValueSpellings(const ListingEditorSnapshot& snapshot, std::string_view fieldName)
{
    const std::string key = normalizedListingFieldKey(fieldName);
    if (key.empty()) return {};
    const std::string kept = aspectValueFieldName(snapshot, fieldName);
    std::vector<std::string> others;
    for (const auto& [name, value] : snapshot.fieldValuesByName) {
        if (name != kept && normalizedListingFieldKey(name) == key && !text::trimmed(value).empty())
            others.push_back(name);
    }
    return others;
}

std::string identifierFieldValue(const ListingEditorSnapshot& snapshot, std::string_view fieldName)
{
    std::string value = text::trimmed(snapshot.identifierValue);
    return value.empty() ? trimmedListingFieldValue(snapshot, fieldName) : value;
}

void setIdentifierFieldValue(ListingEditorSnapshot& snapshot, std::string_view fieldName, std::string_view text)
{
    std::string value = text::trimmed(text);
    snapshot.identifierType = IdentifierFieldResolutionCoordinator::resolvedIdentifierTypeLabel(
        fieldName, snapshot.identifierType,
        {.normalizeFieldKey = [](std::string_view name) { return normalizedListingFieldKey(name); }});
    snapshot.identifierValue = value;
    storeOrRemoveListingField(snapshot, fieldName, std::move(value));
}

std::string conditionValue(const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& categoryEditMetadata)
{
    return DraftConditionFieldCoordinator::resolvedEditorConditionValue(snapshot, categoryEditMetadata,
                                                                        draftConditionFieldDependencies());
}

void setConditionValue(ListingEditorSnapshot& snapshot, std::string_view text)
{
    snapshot.condition = text::trimmed(text);
    std::vector<std::string> fieldNames = snapshot.requiredFieldNames;
    fieldNames.insert(fieldNames.end(), snapshot.recommendedFieldNames.begin(), snapshot.recommendedFieldNames.end());
    fieldNames.insert(fieldNames.end(), snapshot.optionalFieldNames.begin(), snapshot.optionalFieldNames.end());
    snapshot.fieldValuesByName = DraftConditionFieldCoordinator::synchronizedConditionFieldValues(
        snapshot.fieldValuesByName, fieldNames, snapshot.condition, draftConditionFieldDependencies());
}

std::string publishFieldValue(const ListingEditorSnapshot& snapshot, std::string_view fieldKey,
                              std::string_view defaultValue)
{
    std::string value = trimmedListingFieldValue(snapshot, fieldKey);
    return value.empty() ? std::string(defaultValue) : value;
}

void setPublishFieldValue(ListingEditorSnapshot& snapshot, std::string_view fieldKey, std::string_view text)
{
    storeOrRemoveListingField(snapshot, fieldKey, text::trimmed(text));
}

bool booleanFieldValue(const ListingEditorSnapshot& snapshot, std::string_view fieldKey, bool defaultValue)
{
    const std::string value = trimmedListingFieldValue(snapshot, fieldKey);
    return value.empty() ? defaultValue : DraftFieldInputRules::isAffirmativeDraftFieldValue(value);
}

void setBooleanFieldValue(ListingEditorSnapshot& snapshot, std::string_view fieldKey, bool value)
{
    snapshot.fieldValuesByName[std::string(fieldKey)] = value ? "true" : "false";
}

std::string mappedOptionLabel(const ListingEditorSnapshot& snapshot, std::string_view fieldKey,
                              std::string_view defaultValue, const std::vector<std::string>& allowedValues,
                              const OptionLabel& labelForValue)
{
    std::string value = trimmedListingFieldValue(snapshot, fieldKey);
    if (value.empty()) value = std::string(defaultValue);
    if (value.empty()) return {};
    const auto allowed = DraftCategoryFieldValueRules::resolvedMappedDraftPublishOption(value, allowedValues,
                                                                                        labelForValue);
    return labelForValue(allowed ? *allowed : value);
}

void setMappedOption(ListingEditorSnapshot& snapshot, std::string_view fieldKey, std::string_view text,
                     const std::vector<std::string>& allowedValues, bool requiresKnownOption,
                     const OptionLabel& labelForValue)
{
    std::string typed = text::trimmed(text);
    if (typed.empty()) return storeOrRemoveListingField(snapshot, fieldKey, {});
    auto allowed = DraftCategoryFieldValueRules::resolvedMappedDraftPublishOption(typed, allowedValues, labelForValue);
    if (allowed) return storeOrRemoveListingField(snapshot, fieldKey, std::move(*allowed));
    storeOrRemoveListingField(snapshot, fieldKey, requiresKnownOption ? std::string() : std::move(typed));
}

std::string policyLabel(const ListingEditorSnapshot& snapshot, std::string_view fieldKey,
                        std::string_view defaultPolicyID, const std::vector<EbayPolicySummary>& policies)
{
    std::string value = trimmedListingFieldValue(snapshot, fieldKey);
    if (value.empty()) value = text::trimmed(defaultPolicyID);
    if (value.empty()) return {};
    if (const auto policy = DraftOptionLabels::resolvedEbayPolicy(value, policies)) {
        return DraftOptionLabels::policyDisplayLabel(*policy);
    }
    return DraftOptionLabels::policyFallbackDisplayLabel(value);
}

void setPolicy(ListingEditorSnapshot& snapshot, std::string_view fieldKey, std::string_view text,
               const std::vector<EbayPolicySummary>& policies, bool requiresKnownPolicy)
{
    std::string typed = text::trimmed(text);
    if (typed.empty()) return storeOrRemoveListingField(snapshot, fieldKey, {});
    if (const auto policy = DraftOptionLabels::resolvedEbayPolicy(typed, policies)) {
        return storeOrRemoveListingField(snapshot, fieldKey, policy->policyID);
    }
    storeOrRemoveListingField(snapshot, fieldKey,
                              requiresKnownPolicy && !policies.empty() ? std::string() : std::move(typed));
}

} // namespace quendral::DraftListingFieldRules
