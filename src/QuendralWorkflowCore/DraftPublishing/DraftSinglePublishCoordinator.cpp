#include "QuendralWorkflowCore/DraftPublishing/DraftSinglePublishCoordinator.h"

#include <exception>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Text.h"

namespace quendral::DraftSinglePublishCoordinator {

namespace {

constexpr const char* canceledUploadStatus = "Publish canceled.";
constexpr const char* failedUploadPrefix = "Failed to upload draft to eBay: ";
/// What follows the reason of a create eBay did not confirm.
constexpr const char* unconfirmedSavedDraftAdvice =
    "The draft is kept and marked; publishing it again is safe, as eBay refuses a second listing of the same draft, "
    "and edits made meanwhile reach a listing already made by a revision.";
constexpr const char* unconfirmedPostRunDraftAdvice =
    "The draft is kept in Saved Drafts and marked; publishing it again from there is safe, as eBay refuses a second "
    "listing of the same draft, and edits made meanwhile reach a listing already made by a revision.";

/// The text trimmed, or nothing when it is missing or blank.
std::optional<std::string> trimmedPublishText(const std::optional<std::string>& text)
{
    if (!text) return std::nullopt;
    std::string value = text::trimmed(*text);
    if (value.empty()) return std::nullopt;
    return value;
}

DraftPublishOutcome attemptedPublish(const PublishSavedDraftToEbay& publish, const Uuid& draftID,
                                     const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>& images)
{
    try {
        return DraftPublishOutcome::published(publish(draftID, snapshot, images));
    } catch (...) {
        return DraftPublishOutcome::failed(std::current_exception());
    }
}

std::string canceledOverlayDetail(const std::string& displayName)
{
    return "Publish canceled for " + displayName + ".";
}

std::string failedOverlayDetail(const std::string& displayName, const std::string& reason)
{
    return "Failed to publish " + displayName + ": " + reason;
}

std::string unconfirmedOverlayDetail(const std::string& displayName, const std::string& reason)
{
    return "eBay did not confirm the listing of " + displayName + ". " + reason;
}

} // namespace

std::string successMessage(const EbayDraftUploadResult& result)
{
    // The offer id goes in as eBay gave it; only a blank one is left out.
    const std::string offerPart = text::trimmed(result.offerID).empty() ? "" : " (offer " + result.offerID + ")";
    // A listing an earlier, unconfirmed create made says so, and whether the
    // edits since reached it.
    const char* originPart = "";
    if (result.origin == EbayDraftUploadOrigin::earlierCreate) originPart = " (listed by the earlier attempt)";
    if (result.origin == EbayDraftUploadOrigin::earlierCreateRevised)
        originPart = " (listed by the earlier attempt, now revised to the draft's edits)";
    const std::string head = "Published listing " + result.listingID + offerPart + originPart;
    if (result.listingURL) return head + " \u2022 " + result.listingURL->string();
    return head + ".";
}

SavedDraftSinglePublishExecutionResult publishSavedDraft(const SavedDraftSinglePublishRequest& request,
                                                         const SavedDependencies& dependencies)
{
    if (dependencies.hasPendingEdits(request.draftID))
        dependencies.savePendingEdits(request.draftID, request.snapshot, request.images);

    SavedDraftSinglePublishExecutionResult result;
    result.publishResult = attemptedPublish(dependencies.publishSavedDraftToEbay, request.draftID, request.snapshot,
                                            request.images);
    const DraftPublishOutcome& outcome = result.publishResult;

    if (outcome.wasPublished()) {
        // The success stands whether or not the store could archive the draft
        // already: the finished operation never reads "Uploading…".
        result.uploadStatusMessage = successMessage(*outcome.result());
        result.overlayStatus = AppOperationStatus::succeeded();
        result.overlayDetail = result.uploadStatusMessage;
    } else if (outcome.isCancellation()) {
        dependencies.setLastErrorMessage(std::nullopt);
        result.uploadStatusMessage = canceledUploadStatus;
        result.overlayStatus = AppOperationStatus::canceled();
        result.overlayDetail = canceledOverlayDetail(request.displayName);
    } else if (outcome.isOutcomeUnknown()) {
        // The store kept and marked the draft; its next publish settles it.
        const std::string reason = outcome.errorDescription();
        const std::string message = reason + " " + unconfirmedSavedDraftAdvice;
        if (request.presentFailureAlert) dependencies.setLastErrorMessage(message);
        result.uploadStatusMessage = message;
        result.overlayStatus = AppOperationStatus::failed(reason);
        result.overlayDetail = unconfirmedOverlayDetail(request.displayName, reason);
    } else {
        const std::string reason = outcome.errorDescription();
        if (request.presentFailureAlert) dependencies.setLastErrorMessage(failedUploadPrefix + reason);
        result.uploadStatusMessage = "Upload failed: " + reason;
        result.overlayStatus = AppOperationStatus::failed(reason);
        result.overlayDetail = failedOverlayDetail(request.displayName, reason);
    }
    result.overlayLogPath = dependencies.latestUploadLogPath(request.draftID);
    return result;
}

PostRunDraftSinglePublishExecutionResult publishPostRunDraft(const PostRunDraftSinglePublishRequest& request,
                                                             const PostRunDependencies& dependencies)
{
    PostRunDraftSinglePublishExecutionResult result;
    const auto prepared = dependencies.prepareDraftForPublish(request.rowID, request.snapshot);
    if (!prepared) {
        const std::string message = trimmedPublishText(dependencies.currentLastErrorMessage())
                                        .value_or("Failed to prepare the draft for upload.");
        result.publishResult = DraftPublishOutcome::failed(std::make_exception_ptr(DraftPoolError(message)));
        result.uploadStatusMessage = message;
        result.overlayStatus = AppOperationStatus::failed(message);
        result.overlayDetail = message;
        result.shouldMarkFailed = true;
        return result;
    }

    result.publishResult = attemptedPublish(dependencies.publishSavedDraftToEbay, prepared->draftID, request.snapshot,
                                            prepared->images);
    const DraftPublishOutcome& outcome = result.publishResult;

    // Read before the prepared draft or the row goes away.
    auto logPath = trimmedPublishText(dependencies.latestUploadLogPath(prepared->draftID));
    if (!logPath) logPath = trimmedPublishText(dependencies.lastRunLogPath());
    result.overlayLogPath = logPath;
    result.uploadLogPath = logPath;

    if (outcome.wasPublished()) {
        const std::string message = successMessage(*outcome.result());
        // A warning the store raised while publishing (say, that archiving
        // failed) is its own source's: the row's leaving leaves it be.
        dependencies.removeRowsAfterDraftSave({request.rowID});
        result.uploadStatusMessage = message;
        result.overlayStatus = AppOperationStatus::succeeded();
        result.overlayDetail = message;
        result.shouldMarkFailed = false;
    } else if (outcome.isCancellation()) {
        dependencies.deletePreparedDraft(prepared->draftID);
        dependencies.setLastErrorMessage(std::nullopt);
        result.uploadStatusMessage = canceledUploadStatus;
        result.overlayStatus = AppOperationStatus::canceled();
        result.overlayDetail = canceledOverlayDetail(request.displayName);
        result.shouldMarkFailed = false;
    } else if (outcome.isOutcomeUnknown()) {
        // The listing may exist: the prepared draft, with its fixed UUID, is
        // the one to publish again, so it stays (marked by the store) and
        // the row goes, as after any save of its draft. A row published
        // again would make a new draft, and a second listing.
        const std::string reason = outcome.errorDescription();
        const std::string message = reason + " " + unconfirmedPostRunDraftAdvice;
        dependencies.removeRowsAfterDraftSave({request.rowID});
        dependencies.setLastErrorMessage(message);
        result.uploadStatusMessage = message;
        result.overlayStatus = AppOperationStatus::failed(reason);
        result.overlayDetail = unconfirmedOverlayDetail(request.displayName, reason);
        result.shouldMarkFailed = false;
    } else {
        const std::string reason = outcome.errorDescription();
        dependencies.deletePreparedDraft(prepared->draftID);
        dependencies.setLastErrorMessage(failedUploadPrefix + reason);
        result.uploadStatusMessage = "Upload failed: " + reason;
        result.overlayStatus = AppOperationStatus::failed(reason);
        result.overlayDetail = failedOverlayDetail(request.displayName, reason);
        result.shouldMarkFailed = true;
    }
    return result;
}

} // namespace quendral::DraftSinglePublishCoordinator
