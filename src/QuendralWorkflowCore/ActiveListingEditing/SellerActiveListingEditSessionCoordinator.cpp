#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditSessionCoordinator.h"

#include "QuendralFoundation/Text.h"

namespace quendral {

namespace SellerActiveListingEditSessionLifecycleCoordinator {

SellerActiveListingEditSheetCloseResult closeSheet() { return {}; }

bool shouldDiscardOnDismiss(bool hasPhotoViewerContext, bool hasCustomEditorContext)
{
    return !hasPhotoViewerContext && !hasCustomEditorContext;
}

SellerActiveListingEditSessionDiscardResult discardSession(const std::optional<SellerActiveListingEditSession>& session,
                                                           const Dependencies& dependencies)
{
    // Cancel first, so that no task writes into the buffers being dropped.
    dependencies.cancelAndClearActiveTasks();
    if (session) {
        dependencies.removeTransientDraftState(session->draftID);
        dependencies.discardAssets(session->detail.imageDirectoryURL);
    }
    return {};
}

} // namespace SellerActiveListingEditSessionLifecycleCoordinator

namespace SellerActiveListingEditHeaderCoordinator {

SellerActiveListingEditHeaderState resolve(const Request& request)
{
    SellerActiveListingEditHeaderState header;
    if (request.listing) {
        header.titleText = text::trimmed(request.listing->title);
        header.itemIDText = text::trimmed(request.listing->listingID);
    }
    header.latestUpdateLogPath = request.latestUpdateLogPath;
    header.hasPendingChanges = request.hasPendingStructuredChanges ||
                               (request.session && request.liveSnapshot &&
                                *request.liveSnapshot != request.session->detail.snapshot);
    const bool isBusy = request.isPublishing || request.isFilling;
    header.editorStateIsReady = request.readiness && request.readiness->isReady();
    if (request.readiness) {
        if (!header.editorStateIsReady)
            header.editorStateLabel = "Needs Attention";
        else
            header.editorStateLabel = header.hasPendingChanges ? "Ready to Update" : "Valid";
    }
    header.canPublishEdits = header.editorStateIsReady && header.hasPendingChanges && !isBusy;
    if (header.canPublishEdits || request.isPublishing)
        header.publishButtonOpacity = 1.0;
    else
        header.publishButtonOpacity = header.hasPendingChanges ? 0.58 : 0.28;
    header.areEditorActionsDisabled = isBusy;
    header.isPublishing = request.isPublishing;
    return header;
}

} // namespace SellerActiveListingEditHeaderCoordinator

} // namespace quendral
