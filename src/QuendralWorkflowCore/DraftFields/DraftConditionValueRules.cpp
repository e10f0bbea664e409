#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

#include <algorithm>
#include <set>

#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"

// The condition value a category accepts: support fields, display values, the guess.

namespace quendral::DraftCategoryFieldValueRules {

bool isConditionSupportFieldName(std::string_view name)
{
    const std::string key = normalizedEbayFieldKey(name);
    if (key == "condition" || key == "itemcondition") return false;
    return text::contains(key, "condition") || key == "graded" || key == "grade" || key == "professionalgrader";
}

std::string cleanedUsableConditionCandidate(std::string_view value)
{
    static const std::set<std::string, std::less<>> placeholders = {"unknown",       "unspecified", "undetermined",
                                                                    "notapplicable", "na",          "none"};
    std::string trimmedValue = text::trimmed(value);
    const std::string key = normalizedEbayFieldKey(trimmedValue);
    if (key.empty() || placeholders.contains(key)) return {};
    return trimmedValue;
}

std::vector<std::string> conditionDisplayValues(const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    std::vector<std::string> values;
    std::set<std::string> seenKeys;
    for (const EbayCategoryConditionMetadata& condition : conditionMetadata) {
        std::string value = text::trimmed(condition.conditionDescription);
        if (value.empty()) value = text::trimmed(condition.conditionID);
        const std::string key = normalizedEbayFieldKey(value);
        if (key.empty() || !seenKeys.insert(key).second) continue;
        values.push_back(std::move(value));
    }
    return values;
}

std::vector<std::string> specializedConditionDisplayValues(
    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    const std::vector<std::string> values = conditionDisplayValues(conditionMetadata);
    const bool anySpecialized = std::any_of(values.begin(), values.end(), [](const std::string& value) {
        return !normalizedEbayFieldKey(value).empty() && !conditionDisplayValueStandsOnEbayLadder(value);
    });
    if (!anySpecialized) return {};
    std::vector<std::string> withoutUsed;
    for (const std::string& value : values) {
        if (normalizedEbayFieldKey(value) != "used") withoutUsed.push_back(value);
    }
    return withoutUsed.empty() ? values : withoutUsed;
}

std::optional<std::string> resolvedMatchingConditionDisplayValue(std::string_view value,
                                                                 const std::vector<std::string>& allowedValues)
{
    return sellerSpelledAllowedValue(value, allowedValues);
}

bool isAffirmativeConditionFlag(std::string_view value)
{
    const std::string key = normalizedEbayFieldKey(value);
    return key == "yes" || key == "y" || key == "true" || key == "graded";
}

bool isNegativeConditionFlag(std::string_view value)
{
    const std::string key = normalizedEbayFieldKey(value);
    return key == "no" || key == "n" || key == "false" || key == "ungraded";
}

std::optional<std::string> derivedCategorySpecificConditionValue(
    std::string_view currentValue, const FieldValues& fieldValuesByName,
    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    const std::vector<std::string> specialized = specializedConditionDisplayValues(conditionMetadata);
    if (specialized.empty()) return std::nullopt;
    if (auto match = resolvedMatchingConditionDisplayValue(currentValue, specialized)) return match;
    for (const auto& [name, value] : fieldValuesByName) {
        if (!isConditionSupportFieldName(name)) continue;
        if (auto match = resolvedMatchingConditionDisplayValue(value, specialized)) return match;
    }
    std::string gradedFlag;
    for (const auto& [name, value] : fieldValuesByName) {
        if (normalizedEbayFieldKey(name) == "graded") {
            gradedFlag = value;
            break;
        }
    }
    const std::optional<std::string> graded = resolvedMatchingConditionDisplayValue("Graded", specialized);
    const std::optional<std::string> ungraded = resolvedMatchingConditionDisplayValue("Ungraded", specialized);
    if (graded && isAffirmativeConditionFlag(gradedFlag)) return graded;
    if (ungraded && isNegativeConditionFlag(gradedFlag)) return ungraded;
    const auto anyFilled = [&fieldValuesByName](const auto& keyQualifies) {
        return std::any_of(fieldValuesByName.begin(), fieldValuesByName.end(), [&keyQualifies](const auto& entry) {
            return keyQualifies(normalizedEbayFieldKey(entry.first)) && !text::isBlank(entry.second);
        });
    };
    if (graded && anyFilled([](const std::string& key) { return key == "grade" || key == "professionalgrader"; })) {
        return graded;
    }
    if (ungraded && anyFilled([](const std::string& key) {
            return text::contains(key, "condition") && key != "condition" && key != "itemcondition";
        })) {
        return ungraded;
    }
    const std::string currentKey = normalizedEbayFieldKey(currentValue);
    if (ungraded && (currentKey == "used" || currentKey == "preowned")) return ungraded;
    return std::nullopt;
}

std::optional<std::string> resolvedConditionValueMatchingAllowedSet(
    std::string_view candidate, const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    // A guess is put into the draft only as the condition the upload reads
    // from it: the one it names, by eBay's own name or by the enum it
    // states. A listed description the text merely holds is no guess ("Like
    // New" and "Not new" are no "New"), and a text naming none ("Excellent
    // condition", "Not a brand new item") is left for the next candidate,
    // and at last for the seller.
    const std::optional<EbayCategoryConditionMetadata> matched = resolvedDraftConditionTextMetadata(candidate,
                                                                                                    conditionMetadata);
    if (!matched) return std::nullopt;
    std::string shown = draftUploadConditionDisplayValue(*matched);
    if (shown.empty()) return std::nullopt;
    return shown;
}

std::string resolvedConditionFieldGuess(std::string_view currentValue, std::string_view dominantCondition,
                                        const FieldValues& fieldValuesByName,
                                        const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    const std::string current = cleanedUsableConditionCandidate(currentValue);
    if (auto derived = derivedCategorySpecificConditionValue(current, fieldValuesByName, conditionMetadata)) {
        return *derived;
    }
    for (const std::string& candidate : {current, cleanedUsableConditionCandidate(dominantCondition)}) {
        if (candidate.empty()) continue;
        if (conditionMetadata.empty()) return candidate;
        if (auto matched = resolvedConditionValueMatchingAllowedSet(candidate, conditionMetadata)) return *matched;
    }
    return derivedCategorySpecificConditionValue("", fieldValuesByName, conditionMetadata).value_or("");
}

std::string resolvedConditionFieldGuess(std::string_view currentValue, std::string_view dominantCondition,
                                        const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    return resolvedConditionFieldGuess(currentValue, dominantCondition, FieldValues{}, conditionMetadata);
}

} // namespace quendral::DraftCategoryFieldValueRules
