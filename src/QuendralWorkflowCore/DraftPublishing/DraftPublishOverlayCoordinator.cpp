#include "QuendralWorkflowCore/DraftPublishing/DraftPublishOverlayCoordinator.h"

namespace quendral {

AppOperationKind activityOperationKind(DraftPublishOverlayScope scope)
{
    switch (scope) {
    case DraftPublishOverlayScope::savedDraftSingle: return AppOperationKind::publishSavedDraft;
    case DraftPublishOverlayScope::savedDraftBulk: return AppOperationKind::bulkPublishSavedDrafts;
    case DraftPublishOverlayScope::postRunDraftSingle: return AppOperationKind::publishPostRunDraft;
    case DraftPublishOverlayScope::postRunDraftBulk: return AppOperationKind::bulkPublishPostRunDrafts;
    }
    return AppOperationKind::publishSavedDraft;
}

AppOperationScope activityOperationScope(DraftPublishOverlayScope scope, const std::optional<Uuid>& relatedEntityID)
{
    switch (scope) {
    case DraftPublishOverlayScope::savedDraftSingle:
        return relatedEntityID ? AppOperationScope::savedDraft(*relatedEntityID) : AppOperationScope::app();
    case DraftPublishOverlayScope::savedDraftBulk: return AppOperationScope::app();
    case DraftPublishOverlayScope::postRunDraftSingle:
        return relatedEntityID ? AppOperationScope::postRunDraft(*relatedEntityID) : AppOperationScope::workspace();
    case DraftPublishOverlayScope::postRunDraftBulk: return AppOperationScope::workspace();
    }
    return AppOperationScope::app();
}

namespace DraftPublishOverlayCoordinator {

DraftPublishOverlayState begin(const DraftPublishOverlayBeginRequest& request, const Dependencies& dependencies)
{
    DraftPublishOverlayState state;
    state.overlayContext.emplace(request.title, request.detail, request.scope);
    state.isCancellationRequested = request.state.isCancellationRequested;
    if (request.state.activeOperationID) {
        // The next draft of a bulk run: the open lock moves on, and a stop
        // already asked for stays asked for.
        dependencies.updateOperation({.operationID = *request.state.activeOperationID,
                                      .title = request.title,
                                      .detail = request.detail,
                                      .status = request.state.isCancellationRequested
                                                    ? AppOperationStatus::cancelRequested()
                                                    : AppOperationStatus::running(),
                                      .progressLabel = request.progressLabel,
                                      .relatedEntityID = request.relatedEntityID,
                                      .logPath = request.logPath});
        state.activeOperationID = request.state.activeOperationID;
    } else {
        state.activeOperationID = dependencies.beginOperation(
            {.kind = activityOperationKind(request.scope),
             .scope = activityOperationScope(request.scope, request.relatedEntityID),
             .title = request.title,
             .detail = request.detail,
             .isBlocking = true,
             .isCancelable = true,
             .progressLabel = request.progressLabel,
             .relatedEntityID = request.relatedEntityID,
             .logPath = request.logPath});
    }
    return state;
}

DraftPublishOverlayState end(const DraftPublishOverlayEndRequest& request, const Dependencies& dependencies)
{
    if (request.state.activeOperationID)
        dependencies.finishOperation({.operationID = *request.state.activeOperationID,
                                      .status = request.status,
                                      .detail = request.detail,
                                      .progressLabel = request.progressLabel,
                                      .relatedEntityID = request.relatedEntityID,
                                      .logPath = request.logPath});
    return {};
}

std::optional<DraftPublishOverlayCancellationResult> requestCancellation(const DraftPublishOverlayState& state,
                                                                         const Dependencies& dependencies)
{
    if (!state.overlayContext || state.isCancellationRequested) return std::nullopt;
    const DraftPublishOverlayScope scope = state.overlayContext->scope;
    const bool isBulk = isBulkOperation(scope);
    if (state.activeOperationID)
        dependencies.updateOperation({.operationID = *state.activeOperationID,
                                      .detail = isBulk ? "Stopping after the current draft finishes."
                                                       : "Cancel requested for the active publish request.",
                                      .status = AppOperationStatus::cancelRequested(),
                                      .progressLabel = isBulk ? "Stopping..." : "Canceling..."});

    DraftPublishOverlayCancellationResult result;
    result.state = state;
    result.state.isCancellationRequested = true;
    // A bulk run is never cut off mid-draft: it reads the flag between drafts.
    result.shouldCancelTask = !isBulk;
    if (scope == DraftPublishOverlayScope::savedDraftBulk)
        result.savedDraftBulkStatusMessage = "Stopping after the current draft finishes...";
    else if (scope == DraftPublishOverlayScope::postRunDraftBulk)
        result.postRunDraftBulkProgressMessage = "Stopping after the current draft finishes...";
    return result;
}

} // namespace DraftPublishOverlayCoordinator
} // namespace quendral
