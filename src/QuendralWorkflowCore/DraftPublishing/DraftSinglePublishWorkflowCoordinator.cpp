#include "QuendralWorkflowCore/DraftPublishing/DraftSinglePublishWorkflowCoordinator.h"

namespace quendral::DraftSinglePublishWorkflowCoordinator {

DraftPublishOutcome publishSavedDraft(const SavedRequest& request, const SavedDependencies& dependencies)
{
    if (!dependencies.markBusyIfIdle(request.draftID)) return DraftPublishOutcome::notStarted();
    const SavedDraftSinglePublishLiveState liveState = dependencies.liveState(request.draftID, request.fallbackSnapshot,
                                                                              request.fallbackImages);
    if (request.manageOverlay) dependencies.beginOverlay(request.draftID, liveState.displayName);
    dependencies.setUploadStatus(request.draftID, savedDraftInitialUploadStatus);

    SavedDraftSinglePublishExecutionResult result = dependencies.executePublish(
        {.draftID = request.draftID,
         .snapshot = liveState.snapshot,
         .images = liveState.images,
         .displayName = liveState.displayName,
         .initialUploadStatusMessage = savedDraftInitialUploadStatus,
         .presentFailureAlert = request.presentFailureAlert});

    dependencies.setUploadStatus(request.draftID, result.uploadStatusMessage);
    dependencies.setBusy(request.draftID, false);
    if (request.manageOverlay)
        dependencies.endOverlay(request.draftID, result.overlayStatus, result.overlayDetail, result.overlayLogPath);
    return std::move(result.publishResult);
}

DraftPublishOutcome publishPostRunDraft(const PostRunRequest& request, const PostRunDependencies& dependencies)
{
    if (!dependencies.isPublishable(request.rowID) || !dependencies.markBusyIfIdle(request.rowID))
        return DraftPublishOutcome::notStarted();
    const std::string name = dependencies.displayName(request.rowID, request.snapshot);
    dependencies.setFailedState(request.rowID, false);
    if (request.manageOverlay) dependencies.beginOverlay(request.rowID, name);
    dependencies.setUploadStatus(request.rowID, postRunDraftInitialUploadStatus);

    PostRunDraftSinglePublishExecutionResult result = dependencies.executePublish(
        {.rowID = request.rowID,
         .snapshot = request.snapshot,
         .displayName = name,
         .initialUploadStatusMessage = postRunDraftInitialUploadStatus});

    dependencies.setUploadStatus(request.rowID, result.uploadStatusMessage);
    dependencies.setUploadLogPath(request.rowID, result.uploadLogPath);
    dependencies.setFailedState(request.rowID, result.shouldMarkFailed);
    dependencies.setBusy(request.rowID, false);
    if (request.manageOverlay)
        dependencies.endOverlay(request.rowID, result.overlayStatus, result.overlayDetail, result.overlayLogPath);
    return std::move(result.publishResult);
}

} // namespace quendral::DraftSinglePublishWorkflowCoordinator
