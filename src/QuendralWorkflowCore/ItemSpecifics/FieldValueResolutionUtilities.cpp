#include "QuendralWorkflowCore/ItemSpecifics/FieldValueResolutionUtilities.h"

#include <set>

#include "QuendralFoundation/Text.h"

namespace quendral::FieldValueResolutionUtilities {

FieldValues removingNonListingFields(const FieldValues& values, const FieldKey& key)
{
    const std::set<std::string> nonListingKeys = {key("Description"), key("__Quendral Condition Confidence"),
                                                  key("__Quendral Condition Evidence")};
    FieldValues kept;
    for (const auto& [name, value] : values) {
        if (!nonListingKeys.contains(key(name))) kept.emplace(name, value);
    }
    return kept;
}

std::string internalFieldValue(const std::string& name, const FieldValues& values, const FieldKey& key)
{
    const std::string wanted = key(name);
    for (const auto& [fieldName, value] : values) {
        if (key(fieldName) == wanted) return text::trimmed(value);
    }
    return {};
}

std::string descriptionValue(const FieldValues& values, const FieldKey& key)
{
    return internalFieldValue("Description", values, key);
}

std::vector<std::string> deduplicatedCaseInsensitiveFieldNames(const std::vector<std::string>& names)
{
    std::vector<std::string> result;
    std::set<std::string> seen;
    for (const std::string& name : names) {
        std::string trimmedName = text::trimmed(name);
        if (trimmedName.empty()) continue;
        if (!seen.insert(text::folded(trimmedName, true, false)).second) continue;
        result.push_back(std::move(trimmedName));
    }
    return result;
}

void appendFieldNameIfMissing(const std::string& name, std::vector<std::string>& names, const FieldKey& key)
{
    const std::string wanted = key(name);
    if (wanted.empty()) return;
    for (const std::string& existing : names) {
        if (key(existing) == wanted) return;
    }
    names.push_back(name);
}

void recordStandaloneLLMUsage(const std::optional<LLMTokenUsage>& usage, LLMUsageStage stage,
                              std::map<LLMUsageStage, LLMTokenUsageAccumulator>& totalsByStage,
                              std::vector<LLMBillableUsageRecord>& billableUsageRecords, Date recordedAt)
{
    if (!usage || !usage->hasAnyValues()) return;
    if (auto record = LLMBillableUsageRecord::fromUsage(*usage, recordedAt)) billableUsageRecords.push_back(*record);
    totalsByStage[stage].record(usage);
}

bool hasNonBlankValueForKey(const FieldValues& values, const std::string& wantedKey, const FieldKey& key)
{
    for (const auto& [name, value] : values) {
        if (key(name) == wantedKey && !text::isBlank(value)) return true;
    }
    return false;
}

std::vector<std::string> openFieldNamesByKey(const std::vector<std::string>& names, const FieldValues& values,
                                             const FieldKey& key)
{
    std::vector<std::string> open;
    for (const std::string& name : names) {
        if (!hasNonBlankValueForKey(values, key(name), key)) open.push_back(name);
    }
    return open;
}

std::string joinedNonBlankTexts(const std::vector<std::string>& texts, const std::string& separator)
{
    std::vector<std::string> kept;
    for (const std::string& value : texts) {
        if (!text::isBlank(value)) kept.push_back(value);
    }
    return text::join(kept, separator);
}

} // namespace quendral::FieldValueResolutionUtilities
