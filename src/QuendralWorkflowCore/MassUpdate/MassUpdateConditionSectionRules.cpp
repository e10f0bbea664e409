#include "QuendralWorkflowCore/MassUpdate/MassUpdateConditionSectionRules.h"

#include <set>
#include <utility>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftEditing/LimitedTextEntry.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"

namespace quendral::MassUpdateConditionSectionRules {

namespace {

std::vector<SearchableSelectionOption> selfLabelledOptions(const std::vector<std::string>& values)
{
    std::vector<SearchableSelectionOption> options;
    options.reserve(values.size());
    for (const std::string& value : values) options.push_back({.value = value, .label = value});
    return options;
}

std::vector<MassUpdateConditionFieldDefinition> definitionsFor(
    const std::string& selectedCondition, const std::map<std::string, std::string>& fieldValues,
    const MassUpdateConditionContext& representative, const MassUpdateConditionCoordinator::Dependencies& dependencies)
{
    return MassUpdateConditionCoordinator::resolvedFieldDefinitions(
        {.selectedCondition = selectedCondition,
         .currentFieldValuesByNormalizedName = fieldValues,
         .snapshot = representative.snapshot,
         .categoryEditMetadata = representative.categoryEditMetadata},
        dependencies);
}

/// Keeps only the values of the fields the form's condition shows now in the representative draft.
void pruneConditionFieldValues(SavedDraftMassUpdateConditionState& condition,
                               const MassUpdateConditionContext& representative,
                               const MassUpdateConditionCoordinator::Dependencies& dependencies)
{
    std::set<std::string> shown;
    for (const auto& definition : definitionsFor(condition.selectedCondition, condition.fieldValuesByNormalizedName,
                                                 representative, dependencies)) {
        shown.insert(definition.normalizedFieldName);
    }
    std::erase_if(condition.fieldValuesByNormalizedName,
                  [&shown](const auto& entry) { return !shown.contains(entry.first); });
}

} // namespace

std::string conditionDropdownKey()
{
    return MassUpdateDropdownRules::dropdownKey(normalizedListingFieldKey(conditionTitle));
}

std::string noticeReason(const MassUpdateConditionAvailability& availability)
{
    return availability.disabledReason.value_or(std::string(noticeFallbackReason));
}

std::vector<SearchableSelectionOption> conditionOptions(const MassUpdateConditionAvailability& availability)
{
    return selfLabelledOptions(availability.conditionOptions);
}

std::vector<MassUpdateConditionFieldDefinition> fieldDefinitions(
    const SavedDraftMassUpdateConditionState& condition, const MassUpdateConditionAvailability& availability,
    const MassUpdateConditionCoordinator::Dependencies& dependencies)
{
    if (!availability.representativeContext) return {};
    return definitionsFor(condition.selectedCondition, condition.fieldValuesByNormalizedName,
                          *availability.representativeContext, dependencies);
}

void writeCondition(SavedDraftMassUpdateConditionState& condition, std::string_view text,
                    const MassUpdateConditionAvailability& availability,
                    const MassUpdateConditionCoordinator::Dependencies& dependencies)
{
    std::string typed(text);
    std::optional<std::string> offered;
    if (dependencies.resolvedMatchingConditionDisplayValue) {
        offered = dependencies.resolvedMatchingConditionDisplayValue(typed, availability.conditionOptions);
    }
    condition.selectedCondition = offered ? *std::move(offered) : text::trimmed(typed);
    // Also when the condition did not change: the values follow the rules of the moment.
    if (availability.representativeContext) {
        pruneConditionFieldValues(condition, *availability.representativeContext, dependencies);
    } else {
        condition.fieldValuesByNormalizedName.clear();
    }
}

std::string fieldValue(const SavedDraftMassUpdateConditionState& condition,
                       const MassUpdateConditionFieldDefinition& definition)
{
    const auto value = condition.fieldValuesByNormalizedName.find(definition.normalizedFieldName);
    return value == condition.fieldValuesByNormalizedName.end() ? std::string() : value->second;
}

std::optional<std::string> namedAllowedValue(std::string_view text, const std::vector<std::string>& allowedValues)
{
    if (auto named = sellerSpelledAllowedValue(text, allowedValues)) return named;
    if (const auto inner = DraftCategoryFieldValueRules::lastBracketedText(text)) {
        return sellerSpelledAllowedValue(*inner, allowedValues);
    }
    return std::nullopt;
}

void writeFieldValue(SavedDraftMassUpdateConditionState& condition,
                     const MassUpdateConditionFieldDefinition& definition, std::string_view text,
                     const MassUpdateConditionAvailability& availability,
                     const MassUpdateConditionCoordinator::Dependencies& dependencies)
{
    std::string value = text::trimmed(text);
    if (!definition.allowedValues.empty()) {
        if (auto allowed = namedAllowedValue(value, definition.allowedValues)) value = *std::move(allowed);
    } else if (definition.maxLength) {
        // Growth past the limit is refused; what the field held stays whole.
        const auto held = condition.fieldValuesByNormalizedName.find(definition.normalizedFieldName);
        const std::string before = held == condition.fieldValuesByNormalizedName.end() ? "" : held->second;
        value = LimitedTextEntry::acceptedEdit(before, value, *definition.maxLength).text;
    }
    if (value.empty()) {
        condition.fieldValuesByNormalizedName.erase(definition.normalizedFieldName);
    } else {
        condition.fieldValuesByNormalizedName[definition.normalizedFieldName] = std::move(value);
    }
    // A value can change which descriptors the rules show.
    if (availability.representativeContext) {
        pruneConditionFieldValues(condition, *availability.representativeContext, dependencies);
    }
}

std::string fieldDropdownKey(const MassUpdateConditionFieldDefinition& definition)
{
    return MassUpdateDropdownRules::dropdownKey("condition-field|" + definition.normalizedFieldName);
}

std::vector<SearchableSelectionOption> fieldOptions(const MassUpdateConditionFieldDefinition& definition)
{
    return selfLabelledOptions(definition.allowedValues);
}

bool usesDropdown(const MassUpdateConditionFieldDefinition& definition) { return !definition.allowedValues.empty(); }

MassUpdateDropdownRules::ValueDropdownPresentation fieldDropdownPresentation(
    const MassUpdateConditionFieldDefinition& definition, const std::string& value)
{
    const bool isBlank = text::trimmed(value).empty();
    return {.selectionText = value,
            .displayText = isBlank ? std::string(fieldListPlaceholder) : value,
            .displayTone = isBlank ? MassUpdateDropdownRules::DisplayTone::muted
                                   : MassUpdateDropdownRules::DisplayTone::ink,
            .mayOpen = true,
            .seedText = value,
            .showsClearEntry = !isBlank && !definition.isRequired};
}

} // namespace quendral::MassUpdateConditionSectionRules
