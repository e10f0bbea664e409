#include "QuendralWorkflowCore/RunLifecycle/RunSessionConfigurationNormalizer.h"

#include <set>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Text.h"

namespace quendral::RunSessionConfigurationNormalizer {

namespace {

std::map<std::string, std::string> fieldValuesKeepingFirstNameOfEachKey(
    const std::map<std::string, std::string>& values)
{
    std::map<std::string, std::string> out;
    std::set<std::string> seenKeys;
    for (const auto& [name, value] : values) {
        std::string key = text::trimmed(name);
        std::string trimmedValue = text::trimmed(value);
        std::string norm = normalizedListingFieldKey(key);
        if (norm.empty() || trimmedValue.empty()) continue;
        if (!seenKeys.insert(std::move(norm)).second) continue;
        out[std::move(key)] = std::move(trimmedValue);
    }
    return out;
}

std::set<std::string> normalizedFieldNameSet(const std::set<std::string>& names)
{
    std::set<std::string> out;
    std::set<std::string> seenKeys;
    for (const std::string& name : names) {
        std::string trimmedName = text::trimmed(name);
        std::string norm = normalizedListingFieldKey(trimmedName);
        if (trimmedName.empty() || norm.empty()) continue;
        if (!seenKeys.insert(std::move(norm)).second) continue;
        out.insert(std::move(trimmedName));
    }
    return out;
}

std::vector<std::string> normalizedBrowseFilters(const std::vector<std::string>& entries)
{
    std::vector<std::string> out;
    for (const std::string& entry : entries) {
        std::string trimmedEntry = text::trimmed(entry);
        if (trimmedEntry.empty()) continue;
        bool repeated = false;
        for (const std::string& kept : out) {
            if (text::equalsCaseInsensitive(kept, trimmedEntry)) {
                repeated = true;
                break;
            }
        }
        if (!repeated) out.push_back(std::move(trimmedEntry));
    }
    return out;
}

} // namespace

RunSessionConfiguration normalize(const RunSessionConfiguration& configuration,
                                  const RunContextIDResolver& resolveRunContextID)
{
    const RunPresetDefinition& preset = runPresetDefinition(configuration.presetID);
    RunSessionConfiguration out = configuration;
    out.additionalInstructions = text::trimmed(configuration.additionalInstructions);

    out.preferredCategoryID = text::trimmed(configuration.preferredCategoryID);
    if (out.preferredCategoryID.empty()) out.preferredCategoryID = preset.fixedCategoryID;
    out.preferredCategoryPath = text::trimmed(configuration.preferredCategoryPath);
    if (out.preferredCategoryPath.empty()) out.preferredCategoryPath = preset.fixedCategoryPath;
    out.runContextID = resolveRunContextID(out.preferredCategoryID, out.preferredCategoryPath);

    out.knownFieldValuesByFieldName = fieldValuesKeepingFirstNameOfEachKey(configuration.knownFieldValuesByFieldName);
    out.defaultDraftFieldValuesByFieldName = fieldValuesKeepingFirstNameOfEachKey(
        configuration.defaultDraftFieldValuesByFieldName);
    out.clearedKnownFieldNames = normalizedFieldNameSet(configuration.clearedKnownFieldNames);
    out.clearedDraftDefaultFieldNames = normalizedFieldNameSet(configuration.clearedDraftDefaultFieldNames);
    out.browseSearchConfiguration.additionalFilters = normalizedBrowseFilters(
        configuration.browseSearchConfiguration.additionalFilters);
    out.browseSearchConfiguration.categoryIDs = normalizedBrowseFilters(
        configuration.browseSearchConfiguration.categoryIDs);
    return out;
}

} // namespace quendral::RunSessionConfigurationNormalizer
