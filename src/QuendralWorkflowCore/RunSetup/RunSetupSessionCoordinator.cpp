#include "QuendralWorkflowCore/RunSetup/RunSetupSessionCoordinator.h"

#include <utility>

namespace quendral::RunSetupSessionCoordinator {

namespace {

RunSetupConfigurationPreparationResult prepareSessionConfiguration(
    const RunSetupSessionPreparationRequest& session,
    const RunSetupConfigurationCoordinator::Dependencies& dependencies)
{
    return RunSetupConfigurationCoordinator::prepareConfiguration({.preset = session.preset,
                                                                   .snapshot = session.snapshot,
                                                                   .draftDefaults = session.draftDefaults,
                                                                   .accountSnapshot = session.accountSnapshot,
                                                                   .availableCategories = session.availableCategories},
                                                                  dependencies);
}

} // namespace

BeginSaveTemplateResult beginSaveTemplate(const BeginSaveTemplateRequest& request,
                                          const BeginSaveTemplateDependencies& dependencies)
{
    auto prepared = prepareSessionConfiguration(request.session, dependencies.configuration);
    auto context = RunSetupTemplateWorkflowCoordinator::saveContext({.preset = request.session.preset,
                                                                     .activeTemplate = request.activeTemplate,
                                                                     .configuration = prepared.configuration},
                                                                    dependencies.saveContext);
    return {std::move(prepared.snapshot), std::move(context)};
}

std::optional<SaveExistingResult> saveExisting(const SaveExistingRequest& request,
                                               const SaveExistingDependencies& dependencies)
{
    auto prepared = prepareSessionConfiguration(request.session, dependencies.configuration);
    const auto saved = RunSetupTemplateWorkflowCoordinator::saveExisting(
        {.activeTemplateID = request.activeTemplateID,
         .currentWorkflowTemplateID = request.currentWorkflowTemplateID,
         .configuration = prepared.configuration},
        dependencies.save);
    if (!saved) return std::nullopt;
    return SaveExistingResult{std::move(prepared.snapshot), saved->activeTemplateID, saved->currentWorkflowTemplateID};
}

std::optional<SaveNewResult> saveNew(const SaveNewRequest& request, const SaveNewDependencies& dependencies)
{
    auto prepared = prepareSessionConfiguration(request.session, dependencies.configuration);
    const auto saved = RunSetupTemplateWorkflowCoordinator::saveNew(
        {.name = request.name, .isPinned = request.isPinned, .configuration = prepared.configuration},
        dependencies.save);
    if (!saved) return std::nullopt;
    return SaveNewResult{std::move(prepared.snapshot), saved->activeTemplateID};
}

std::optional<ContinueResult> continueWorkflow(const ContinueRequest& request, const ContinueDependencies& dependencies)
{
    auto prepared = prepareSessionConfiguration(request.session, dependencies.configuration);
    const auto result = RunSetupContinuationCoordinator::execute({.preset = request.session.preset,
                                                                  .configuration = prepared.configuration,
                                                                  .activeTemplateID = request.activeTemplateID,
                                                                  .nextMainScreenMode = request.nextMainScreenMode},
                                                                 dependencies.continuation);
    if (!result) return std::nullopt;
    return ContinueResult{std::move(prepared.snapshot), *result};
}

} // namespace quendral::RunSetupSessionCoordinator
