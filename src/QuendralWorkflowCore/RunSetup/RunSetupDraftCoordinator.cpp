#include "QuendralWorkflowCore/RunSetup/RunSetupDraftCoordinator.h"

#include <utility>

#include "QuendralFoundation/Text.h"

namespace quendral::RunSetupDraftCoordinator {

namespace {

bool isFastIDPreset(const RunPresetDefinition& preset) { return preset.id == RunPresetID::fastItemIdentification; }

/// Entries with a blank key or value dropped, the rest trimmed.
std::map<std::string, std::string> cleanedFieldValueMap(const std::map<std::string, std::string>& values)
{
    std::map<std::string, std::string> cleaned;
    for (const auto& [key, value] : values) {
        std::string trimmedKey = text::trimmed(key);
        std::string trimmedValue = text::trimmed(value);
        if (trimmedKey.empty() || trimmedValue.empty()) continue;
        cleaned.insert_or_assign(std::move(trimmedKey), std::move(trimmedValue));
    }
    return cleaned;
}

std::set<std::string> cleanedFieldNameSet(const std::set<std::string>& names)
{
    std::set<std::string> cleaned;
    for (const auto& name : names) {
        std::string trimmedName = text::trimmed(name);
        if (!trimmedName.empty()) cleaned.insert(std::move(trimmedName));
    }
    return cleaned;
}

std::string fallbackToFixed(std::string_view preferred, const std::string& fixed)
{
    std::string value = text::trimmed(preferred);
    return value.empty() ? fixed : value;
}

} // namespace

DraftCategoryEditMetadata emptyCategoryMetadata() { return DraftCategoryEditMetadata{}; }

std::optional<EbayCategoryOption> resolvedCategoryOption(std::string_view categoryID, std::string_view categoryPath,
                                                         const std::vector<EbayCategoryOption>& availableCategories)
{
    const std::string id = text::trimmed(categoryID);
    const std::string path = text::trimmed(categoryPath);
    if (!id.empty()) {
        for (const auto& option : availableCategories) {
            if (text::equalsCaseInsensitive(option.categoryID, id)) return option;
        }
    }
    if (!path.empty()) {
        for (const auto& option : availableCategories) {
            if (text::equalsCaseInsensitive(option.categoryPath, path)) return option;
        }
    }
    if (id.empty() && path.empty()) return std::nullopt;
    return EbayCategoryOption{id, path};
}

std::optional<EbayCategoryOption> selectedCategory(const RunPresetDefinition& preset, PreferredCategory preferred,
                                                   const std::vector<EbayCategoryOption>& availableCategories)
{
    return resolvedCategoryOption(fallbackToFixed(preferred.categoryID, preset.fixedCategoryID),
                                  fallbackToFixed(preferred.categoryPath, preset.fixedCategoryPath),
                                  availableCategories);
}

std::string categorySelectionKey(const RunPresetDefinition& preset, PreferredCategory preferred,
                                 const std::vector<EbayCategoryOption>& availableCategories)
{
    std::string id;
    std::string path;
    if (const auto option = selectedCategory(preset, preferred, availableCategories)) {
        id = text::trimmed(option->categoryID);
        path = text::trimmed(option->categoryPath);
    } else {
        id = text::trimmed(preferred.categoryID);
        path = text::trimmed(preferred.categoryPath);
    }
    return std::string(rawValue(preset.id)) + "|" + id + "|" + path;
}

RunSetupDraftSnapshot load(const LoadRequest& request, const LoadDependencies& dependencies)
{
    const bool reusesActiveConfiguration = !request.initialConfiguration && request.useActiveRunConfigurationFallback &&
                                           request.activeRunConfiguration.presetID == request.preset.id;
    RunSessionConfiguration configuration;
    if (request.initialConfiguration) {
        configuration = dependencies.normalizeConfiguration(*request.initialConfiguration);
    } else if (reusesActiveConfiguration) {
        configuration = request.activeRunConfiguration;
    } else {
        configuration = isFastIDPreset(request.preset) ? RunSessionConfiguration::fastItemIdentification()
                                                       : RunSessionConfiguration::generalItemIdentification();
    }
    const std::vector<EbayCategoryOption> categories = dependencies.availableCategories();

    RunSetupDraftSnapshot snapshot;
    snapshot.additionalInstructions = configuration.additionalInstructions;
    snapshot.photosPerRowOption = configuration.photosPerRowOption;
    snapshot.categorySuggestionsEnabled = configuration.categorySuggestionsEnabled;
    snapshot.fastIdentificationMode = configuration.fastIdentificationMode;
    snapshot.listingDescriptionDetailLevel = configuration.listingDescriptionDetailLevel;
    snapshot.llmProviderOverride = configuration.llmProviderOverride;

    if (!isFastIDPreset(request.preset)) {
        if (const auto option = resolvedCategoryOption(configuration.preferredCategoryID,
                                                       configuration.preferredCategoryPath, categories)) {
            snapshot.preferredCategoryID = option->categoryID;
            snapshot.preferredCategoryPath = option->categoryPath;
            snapshot.categoryMetadata = dependencies.categoryMetadata(option->categoryID);
        } else {
            snapshot.preferredCategoryID = configuration.preferredCategoryID;
            snapshot.preferredCategoryPath = configuration.preferredCategoryPath;
        }
        if (text::isBlank(snapshot.preferredCategoryPath)) {
            snapshot.categoryMetadataStatusMessage = std::string(categorySelectionPrompt);
        }
        snapshot.knownFieldValuesByFieldName = configuration.knownFieldValuesByFieldName;
        snapshot.clearedKnownFieldNames = configuration.clearedKnownFieldNames;
        snapshot.draftDefaultFieldValuesByFieldName = configuration.defaultDraftFieldValuesByFieldName;
        snapshot.clearedDraftDefaultFieldNames = configuration.clearedDraftDefaultFieldNames;
        snapshot.draftDefaultLegacyShippingDetails = configuration.defaultLegacyShippingDetails;
    }

    if (request.sourceTemplateID) {
        snapshot.activeTemplateID = request.sourceTemplateID;
    } else if (reusesActiveConfiguration) {
        snapshot.activeTemplateID = request.currentWorkflowTemplateID;
    }
    return snapshot;
}

RunSetupDraftSnapshot applyingSelectedCategory(const std::optional<EbayCategoryOption>& category,
                                               const RunSetupDraftSnapshot& snapshot, const RunPresetDefinition& preset,
                                               const LoadDependencies& dependencies)
{
    RunSetupDraftSnapshot next = snapshot;
    if (isFastIDPreset(preset)) {
        next.knownFieldValuesByFieldName.clear();
        next.clearedKnownFieldNames.clear();
        next.preferredCategoryID.clear();
        next.preferredCategoryPath.clear();
        next.categoryMetadata = emptyCategoryMetadata();
        next.categoryMetadataStatusMessage.reset();
        return next;
    }
    const std::string id = text::trimmed(category ? category->categoryID : preset.fixedCategoryID);
    const std::string path = text::trimmed(category ? category->categoryPath : preset.fixedCategoryPath);
    const bool unchanged = text::equalsCaseInsensitive(id, text::trimmed(snapshot.preferredCategoryID)) &&
                           text::equalsCaseInsensitive(path, text::trimmed(snapshot.preferredCategoryPath));
    if (!unchanged) {
        next.knownFieldValuesByFieldName.clear();
        next.clearedKnownFieldNames.clear();
    }
    next.preferredCategoryID = id;
    next.preferredCategoryPath = path;
    next.categoryMetadata = id.empty() ? emptyCategoryMetadata() : dependencies.categoryMetadata(id);
    next.categoryMetadataStatusMessage = path.empty() ? std::optional<std::string>(std::string(categorySelectionPrompt))
                                                      : std::nullopt;
    return next;
}

RunSessionConfiguration buildConfiguration(const BuildConfigurationRequest& request,
                                           const BuildConfigurationDependencies& dependencies)
{
    const std::vector<EbayCategoryOption> categories = dependencies.availableCategories();
    const RunPresetDefinition& preset = request.preset;
    const RunSetupDraftSnapshot& snapshot = request.snapshot;

    RunSessionConfiguration configuration;
    configuration.presetID = preset.id;
    configuration.additionalInstructions = snapshot.additionalInstructions;
    configuration.photosPerRowOption = snapshot.photosPerRowOption;
    configuration.categorySuggestionsEnabled = snapshot.categorySuggestionsEnabled;
    configuration.fastIdentificationMode = snapshot.fastIdentificationMode;
    configuration.listingDescriptionDetailLevel = snapshot.listingDescriptionDetailLevel;
    configuration.llmProviderOverride = snapshot.llmProviderOverride;
    configuration.browseSearchConfiguration = preset.browseSearchConfiguration;

    if (isFastIDPreset(preset)) {
        configuration.runContextID = preset.runContextID;
        return configuration;
    }

    const std::string id = fallbackToFixed(snapshot.preferredCategoryID, preset.fixedCategoryID);
    const std::string path = fallbackToFixed(snapshot.preferredCategoryPath, preset.fixedCategoryPath);
    if (const auto option = resolvedCategoryOption(id, path, categories)) {
        configuration.preferredCategoryID = text::trimmed(option->categoryID);
        configuration.preferredCategoryPath = text::trimmed(option->categoryPath);
    } else {
        configuration.preferredCategoryID = text::trimmed(id);
        configuration.preferredCategoryPath = text::trimmed(path);
    }

    configuration.knownFieldValuesByFieldName = cleanedFieldValueMap(snapshot.knownFieldValuesByFieldName);
    configuration.clearedKnownFieldNames = cleanedFieldNameSet(snapshot.clearedKnownFieldNames);

    std::map<std::string, std::string> draftDefaults = request.initialDraftDefaultFieldValues;
    for (auto& [key, value] : cleanedFieldValueMap(snapshot.draftDefaultFieldValuesByFieldName)) {
        draftDefaults.insert_or_assign(key, value);
    }
    const std::set<std::string> clearedDraftDefaults = cleanedFieldNameSet(snapshot.clearedDraftDefaultFieldNames);
    for (const auto& cleared : clearedDraftDefaults) {
        const std::string clearedKey = dependencies.normalizeFieldKey(cleared);
        std::erase_if(draftDefaults,
                      [&](const auto& entry) { return dependencies.normalizeFieldKey(entry.first) == clearedKey; });
    }
    configuration.defaultDraftFieldValuesByFieldName = std::move(draftDefaults);
    configuration.clearedDraftDefaultFieldNames = clearedDraftDefaults;
    configuration.defaultLegacyShippingDetails = snapshot.draftDefaultLegacyShippingDetails
                                                     ? snapshot.draftDefaultLegacyShippingDetails
                                                     : request.initialDraftDefaultLegacyShippingDetails;
    configuration.runContextID = dependencies.resolveRunContextID(configuration.preferredCategoryID,
                                                                  configuration.preferredCategoryPath);
    return configuration;
}

} // namespace quendral::RunSetupDraftCoordinator
