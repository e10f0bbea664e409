#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryWorkflowCoordinator.h"

#include <utility>

#include "QuendralFoundation/Text.h"

namespace quendral::RunSetupCategoryWorkflowCoordinator {

std::vector<EbayCategoryOption> availableCategoryOptions(const std::vector<EbayCategoryOption>& categories)
{
    std::vector<EbayCategoryOption> kept;
    for (const auto& option : categories) {
        if (!text::isBlank(option.categoryID)) kept.push_back(option);
    }
    return kept;
}

std::optional<EbayCategoryOption> selectedCategory(const RunPresetDefinition& preset,
                                                   const RunSetupDraftSnapshot& snapshot,
                                                   const std::vector<EbayCategoryOption>& availableCategories)
{
    std::string id = text::trimmed(snapshot.preferredCategoryID);
    if (id.empty()) id = preset.fixedCategoryID;
    std::string path = text::trimmed(snapshot.preferredCategoryPath);
    if (path.empty()) path = preset.fixedCategoryPath;
    return RunSetupDraftCoordinator::resolvedCategoryOption(id, path, availableCategories);
}

std::string selectionKey(const RunPresetDefinition& preset, const RunSetupDraftSnapshot& snapshot,
                         const std::vector<EbayCategoryOption>& availableCategories)
{
    return RunSetupDraftCoordinator::categorySelectionKey(
        preset, {.categoryID = snapshot.preferredCategoryID, .categoryPath = snapshot.preferredCategoryPath},
        availableCategories);
}

std::optional<RunSetupCategoryPickerContext> pickerContext(const RunPresetDefinition& preset,
                                                           const RunSetupDraftSnapshot& snapshot,
                                                           const std::vector<EbayCategoryOption>& allCategories)
{
    std::vector<EbayCategoryOption> categories = availableCategoryOptions(allCategories);
    if (categories.empty()) return std::nullopt;
    EbayCategoryOption current = selectedCategory(preset, snapshot, categories)
                                     .value_or(EbayCategoryOption{text::trimmed(snapshot.preferredCategoryID),
                                                                  text::trimmed(snapshot.preferredCategoryPath)});
    return RunSetupCategoryPickerContext{preset.id, std::move(current), std::move(categories)};
}

RunSetupCategorySelectionResult applySelectedCategory(const std::optional<EbayCategoryOption>& category,
                                                      const RunPresetDefinition& preset,
                                                      const RunSetupDraftSnapshot& snapshot,
                                                      const Dependencies& dependencies)
{
    return {dependencies.applySelectedCategory(category, snapshot, preset), false, true, true};
}

RunSetupCategoryMetadataRefreshStartResult beginMetadataRefresh(
    const RunPresetDefinition& preset, const RunSetupDraftSnapshot& snapshot,
    const std::vector<EbayCategoryOption>& availableCategories, const Dependencies& dependencies)
{
    const std::string requestKey = selectionKey(preset, snapshot, availableCategories);
    const auto category = selectedCategory(preset, snapshot, availableCategories);
    const auto preparation = dependencies.metadataRefreshPreparation(
        {.preset = preset,
         .selectedCategory = category,
         .categoryMetadata = snapshot.categoryMetadata,
         .fieldValuesByName = snapshot.knownFieldValuesByFieldName});
    RunSetupDraftSnapshot next = snapshot;
    if (preparation.shouldRefresh && preparation.selectedCategory) {
        if (preparation.shouldShowLoadingState) next.categoryMetadataStatusMessage = std::string(loadingStatusMessage);
        return {std::move(next), requestKey, preparation.selectedCategory, true, preparation.shouldShowLoadingState};
    }
    next.categoryMetadata = RunSetupDraftCoordinator::emptyCategoryMetadata();
    next.categoryMetadataStatusMessage = preparation.statusMessage;
    return {std::move(next), requestKey, std::nullopt, false, false};
}

std::optional<RunSetupCategoryMetadataRefreshCompletionResult> completeMetadataRefresh(
    const RunSetupCategoryMetadataRefreshCompletionRequest& request, const Dependencies& dependencies)
{
    if (request.requestedSelectionKey != request.currentSelectionKey) return std::nullopt;
    RunSetupDraftSnapshot next = request.snapshot;
    if (request.fetchFailure) {
        next.categoryMetadataStatusMessage = std::string(fetchFailedStatusPrefix) + *request.fetchFailure;
        return RunSetupCategoryMetadataRefreshCompletionResult{std::move(next), false};
    }
    RunSetupFieldState state = dependencies.reconcileFieldState(
        {.currentState = {request.snapshot.knownFieldValuesByFieldName, request.snapshot.clearedKnownFieldNames},
         .categoryID = request.selectedCategory.categoryID,
         .categoryPath = request.selectedCategory.categoryPath,
         .categoryMetadata = request.refreshedMetadata});
    next.knownFieldValuesByFieldName = std::move(state.fieldValuesByName);
    next.clearedKnownFieldNames = std::move(state.clearedFieldNames);
    next.categoryMetadata = request.refreshedMetadata;
    next.categoryMetadataStatusMessage = dependencies.metadataStatusMessage(
        {.categoryID = request.selectedCategory.categoryID,
         .categoryPath = request.selectedCategory.categoryPath,
         .categoryMetadata = request.refreshedMetadata,
         .fieldValuesByName = next.knownFieldValuesByFieldName});
    return RunSetupCategoryMetadataRefreshCompletionResult{std::move(next), false};
}

} // namespace quendral::RunSetupCategoryWorkflowCoordinator
