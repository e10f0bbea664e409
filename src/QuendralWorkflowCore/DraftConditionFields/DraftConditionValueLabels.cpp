#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionValueLabels.h"

#include <map>
#include <set>

#include "QuendralFoundation/Text.h"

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

} // namespace quendral::DraftConditionValueLabels
