#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionValueLabels.h"

#include <map>
#include <set>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldCoordinator.h"

namespace quendral::DraftConditionValueLabels {

namespace {

const std::map<std::string, std::string>& conditionLabelTable()
{
    static const std::map<std::string, std::string> table = {
        {"NEW", "New"},
        {"NEW_OTHER", "New (Other)"},
        {"NEW_WITH_DEFECTS", "New (With Defects)"},
        {"USED_EXCELLENT", "Used (Excellent)"},
        {"USED_VERY_GOOD", "Used (Very Good)"},
        {"USED_GOOD", "Used (Good)"},
        {"USED_ACCEPTABLE", "Used (Acceptable)"},
        {"FOR_PARTS_OR_NOT_WORKING", "For Parts or Not Working"},
        {"OPEN_BOX", "Open Box"},
        {"CERTIFIED_REFURBISHED", "Certified Refurbished"},
        {"SELLER_REFURBISHED", "Seller Refurbished"},
        {"MANUFACTURER_REFURBISHED", "Manufacturer Refurbished"},
        {"LIKE_NEW", "Like New"},
    };
    return table;
}

std::string draftFieldNameComparisonKey(std::string_view trimmedName)
{
    std::string key = text::lowercased(trimmedName);
    key = text::replacingAll(key, "(", "");
    key = text::replacingAll(key, ")", "");
    return text::trimmed(key);
}

std::optional<std::string> allowedValueIgnoringCase(const std::vector<std::string>& allowed, std::string_view value)
{
    for (const std::string& candidate : allowed) {
        if (text::equalsCaseInsensitive(candidate, value)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> resolvedConditionValueIn(const std::string& trimmedText,
                                                    const std::vector<std::string>& allowed, int depth)
{
    if (trimmedText.empty()) return std::nullopt;
    if (auto equal = allowedValueIgnoringCase(allowed, trimmedText)) return equal;
    const std::string key = normalizedListingFieldKey(trimmedText);
    for (const std::string& value : DraftConditionFieldCoordinator::defaultConditionEnumValueList()) {
        if (normalizedListingFieldKey(value) != key) continue;
        if (auto allowedValue = allowedValueIgnoringCase(allowed, value)) return allowedValue;
        break;
    }
    for (const std::string& value : allowed) {
        if (normalizedListingFieldKey(conditionEnumDisplayLabel(value)) == key) return value;
    }
    const std::size_t open = trimmedText.rfind('[');
    const std::size_t close = trimmedText.rfind(']');
    // One level of brackets is all a stored label carries; deeper nesting is
    // not followed, so hostile text cannot recurse without bound.
    if (depth == 0 && open != std::string::npos && close != std::string::npos && close > open) {
        const std::string inner = text::trimmed(std::string_view(trimmedText).substr(open + 1, close - open - 1));
        if (auto inBrackets = resolvedConditionValueIn(inner, allowed, depth + 1)) return inBrackets;
    }
    if (key.empty()) return std::nullopt;
    for (const std::string& value : allowed) {
        const std::string labelKey = normalizedListingFieldKey(conditionEnumDisplayLabel(value));
        if (labelKey.empty()) continue;
        if (text::contains(labelKey, key) || text::contains(key, labelKey)) return value;
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> normalizedDraftFieldNames(const std::vector<std::string>& names)
{
    static const std::set<std::string> placeholders = {"none", "-", "n/a", "na", "not applicable"};
    std::vector<std::string> kept;
    std::set<std::string> seen;
    for (const std::string& name : names) {
        std::string trimmedName = text::trimmed(name);
        if (trimmedName.empty()) continue;
        std::string key = draftFieldNameComparisonKey(trimmedName);
        if (key.empty() || placeholders.count(key) > 0) continue;
        if (!seen.insert(std::move(key)).second) continue;
        kept.push_back(std::move(trimmedName));
    }
    return kept;
}

std::string conditionEnumDisplayLabel(std::string_view value)
{
    const auto found = conditionLabelTable().find(text::uppercased(text::trimmed(value)));
    if (found != conditionLabelTable().end()) return found->second;
    return humanReadableDraftOptionLabel(value);
}

std::string humanReadableDraftOptionLabel(std::string_view value)
{
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return std::string(value);
    const std::string spaced = text::replacingAll(text::replacingAll(trimmedValue, "_", " "), "-", " ");
    std::vector<std::string> words;
    std::string current;
    for (const char32_t codePoint : text::codePoints(spaced)) {
        if (text::isWhitespace(codePoint)) {
            if (!current.empty()) words.push_back(std::move(current));
            current.clear();
        } else {
            current += text::fromCodePoint(codePoint);
        }
    }
    if (!current.empty()) words.push_back(std::move(current));
    if (words.empty()) return trimmedValue;
    for (std::string& word : words) {
        const bool shortCapital = text::graphemeCount(word) < 4 && word == text::uppercased(word);
        if (!shortCapital) {
            const std::string first = text::graphemePrefix(word, 1);
            word = text::uppercased(first) + text::lowercased(std::string_view(word).substr(first.size()));
        }
    }
    return text::join(words, " ");
}

std::optional<std::string> resolvedConditionEnumValue(std::string_view conditionText,
                                                      const std::vector<std::string>& allowedEnumValues)
{
    const std::vector<std::string>& allowed = allowedEnumValues.empty()
                                                  ? DraftConditionFieldCoordinator::defaultConditionEnumValueList()
                                                  : allowedEnumValues;
    return resolvedConditionValueIn(text::trimmed(conditionText), allowed, 0);
}

} // namespace quendral::DraftConditionValueLabels
