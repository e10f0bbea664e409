#include "QuendralWorkflowCore/WorkspaceNavigation/RootWorkspaceRules.h"

#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

namespace quendral::RootWorkspaceRules {

bool isHydratingVisibleDraftPool(const RootWorkspaceState& state)
{
    return state.isHydratingPostRunDraftPool && state.shouldShowPostRunListingWorkspace &&
           runPresetDefinition(state.selectedWorkflowPresetID).id == RunPresetID::generalItemIdentification;
}

std::optional<AppOperationLock> workspaceBlockingOperation(const std::vector<AppOperationLock>& operationLocks)
{
    return AppOperationLockCoordinator::blockingOperation(operationLocks, AppOperationScope::workspace());
}

bool isWorkspaceDisabled(const RootWorkspaceState& state, const std::vector<AppOperationLock>& operationLocks)
{
    if (state.hasDraftCategoryChangeOverlay || state.hasDraftPublishOverlay || state.hasDraftFillPhotoSelection) {
        return true;
    }
    if (isHydratingVisibleDraftPool(state)) return true;
    if (const auto blocking = workspaceBlockingOperation(operationLocks);
        blocking && blocking->kind != AppOperationKind::identificationRun) {
        return true;
    }
    return state.mainScreenMode == MainScreenMode::sellerActiveListings &&
           AppOperationLockCoordinator::hasBlockingOperation(operationLocks, AppOperationScope::sellerActiveListings());
}

WorkspaceOverlay workspaceOverlay(const RootWorkspaceState& state, const std::vector<AppOperationLock>& operationLocks)
{
    if (state.hasDraftPublishOverlay) return {.kind = OverlayKind::draftPublish, .stackingOrder = 11};
    if (state.hasDraftCategoryChangeOverlay) return {.kind = OverlayKind::draftCategoryChange, .stackingOrder = 10};
    if (isHydratingVisibleDraftPool(state))
        return {.kind = OverlayKind::postRunDraftPoolHydration, .stackingOrder = 10};
    auto blocking = workspaceBlockingOperation(operationLocks);
    if (!blocking && state.mainScreenMode == MainScreenMode::sellerActiveListings) {
        blocking = AppOperationLockCoordinator::blockingOperation(operationLocks,
                                                                  AppOperationScope::sellerActiveListings());
    }
    if (blocking) {
        return {.kind = OverlayKind::blockingOperation, .operation = std::move(blocking), .stackingOrder = 10};
    }
    return {};
}

} // namespace quendral::RootWorkspaceRules
