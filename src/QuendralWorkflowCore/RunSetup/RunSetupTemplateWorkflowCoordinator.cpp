#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateWorkflowCoordinator.h"

#include <utility>

namespace quendral::RunSetupTemplateWorkflowCoordinator {

RunSetupTemplateSaveContext saveContext(const SaveContextRequest& request, const SaveContextDependencies& dependencies)
{
    if (request.activeTemplate) {
        return {.presetID = request.preset.id,
                .title = "Save as New Template",
                .message = "Create a second template from the current setup without replacing the template already "
                           "in use.",
                .initialName = request.activeTemplate->name + " Copy",
                .initialIsPinned = request.activeTemplate->isPinned};
    }
    std::string message =
        request.preset.id == RunPresetID::fastItemIdentification
            ? "Templates reopen Fast ID setup with your saved mode, instructions, grouping, AI provider choice, and "
              "category suggestion preference already filled in."
            : "Templates reopen Draft Builder setup with your saved instructions, grouping, AI provider choice, "
              "category defaults, and draft defaults already filled in.";
    return {.presetID = request.preset.id,
            .title = "Save " + request.preset.workflowName + " Template",
            .message = std::move(message),
            .initialName = dependencies.suggestedTemplateName(request.configuration, request.preset),
            .initialIsPinned = false};
}

std::optional<SaveExistingResult> saveExisting(const SaveExistingRequest& request, const SaveDependencies& dependencies)
{
    if (!request.activeTemplateID) return std::nullopt;
    const auto existing = dependencies.templateByID(*request.activeTemplateID);
    if (!existing) return std::nullopt;
    const auto saved = dependencies.saveTemplate({.name = existing->name,
                                                  .isPinned = existing->isPinned,
                                                  .configuration = request.configuration,
                                                  .updating = existing->id});
    if (!saved) return std::nullopt;
    const bool workflowUsesIt = request.currentWorkflowTemplateID == existing->id;
    return SaveExistingResult{saved->id,
                              workflowUsesIt ? std::optional<Uuid>(saved->id) : request.currentWorkflowTemplateID};
}

std::optional<SaveNewResult> saveNew(const SaveNewRequest& request, const SaveDependencies& dependencies)
{
    const auto saved = dependencies.saveTemplate(
        {.name = request.name, .isPinned = request.isPinned, .configuration = request.configuration});
    if (!saved) return std::nullopt;
    return SaveNewResult{saved->id};
}

ContinuePlan continuationPlan(const ContinueRequest& request)
{
    const bool fixedCount = fixedPhotoCount(request.configuration.photosPerRowOption).has_value();
    return {.shouldBeginFixedCountWorkflow = fixedCount,
            .shouldApplyRunConfiguration = !fixedCount,
            .shouldRememberLastUsedRunSetup = true,
            .rememberedTemplateID = request.activeTemplateID,
            .nextHasCompletedWorkflowSetup = true,
            .nextCurrentWorkflowTemplateID = request.activeTemplateID,
            .nextActiveRunSetupPresetID = std::nullopt,
            .nextMainScreenMode = request.nextMainScreenMode};
}

} // namespace quendral::RunSetupTemplateWorkflowCoordinator
