#include "QuendralWorkflowCore/RunSetup/RunSetupContinuationCoordinator.h"

namespace quendral::RunSetupContinuationCoordinator {

std::optional<RunSetupContinuationExecutionResult> execute(const RunSetupContinuationExecutionRequest& request,
                                                           const Dependencies& dependencies)
{
    const auto plan = dependencies.continuationPlan({.preset = request.preset,
                                                     .configuration = request.configuration,
                                                     .activeTemplateID = request.activeTemplateID,
                                                     .nextMainScreenMode = request.nextMainScreenMode});
    if (plan.shouldBeginFixedCountWorkflow && !dependencies.beginFixedCountRowBuildWorkflow(request.configuration)) {
        return std::nullopt;
    }
    if (plan.shouldApplyRunConfiguration) dependencies.applyRunConfiguration(request.configuration);
    if (plan.shouldRememberLastUsedRunSetup) {
        dependencies.rememberLastUsedRunSetup(request.configuration, plan.rememberedTemplateID);
    }
    return RunSetupContinuationExecutionResult{plan.nextHasCompletedWorkflowSetup, plan.nextCurrentWorkflowTemplateID,
                                               plan.nextActiveRunSetupPresetID, plan.nextMainScreenMode};
}

} // namespace quendral::RunSetupContinuationCoordinator
