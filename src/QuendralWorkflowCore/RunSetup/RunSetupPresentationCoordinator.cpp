#include "QuendralWorkflowCore/RunSetup/RunSetupPresentationCoordinator.h"

namespace quendral::RunSetupPresentationCoordinator {

RunSetupLoadResult loadDraft(const RunSetupPresentationRequest& request,
                             const RunSetupDraftCoordinator::LoadDependencies& dependencies)
{
    return {.snapshot = RunSetupDraftCoordinator::load(request, dependencies),
            .isRefreshingCategoryMetadata = false,
            .shouldClearPickerContext = true,
            .shouldClearExpandedDropdownFieldName = true,
            .shouldResetDropdownAutoCollapseSuppression = true};
}

RunSetupPresentationResult presentDraft(const RunSetupPresentationRequest& request, MainScreenMode nextMainScreenMode,
                                        const RunSetupDraftCoordinator::LoadDependencies& dependencies)
{
    return {loadDraft(request, dependencies), nextMainScreenMode, request.preset.id};
}

std::optional<RunSetupTemplate> resolvedTemplateSelection(
    const std::optional<Uuid>& pendingTemplateID,
    const std::function<std::optional<RunSetupTemplate>(const Uuid&)>& templateByID)
{
    if (!pendingTemplateID) return std::nullopt;
    return templateByID(*pendingTemplateID);
}

} // namespace quendral::RunSetupPresentationCoordinator
