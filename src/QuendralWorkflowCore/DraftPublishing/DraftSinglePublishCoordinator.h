#pragma once
// Publishes exactly one draft through the store's publish operation and turns
// the outcome into what the screen shows: the draft's upload status line, the
// overlay's final status and detail, the log to offer, and for a draft of the
// last run whether its row is marked failed. A draft of the last run is first
// saved as a new saved draft (the prepared draft) and published from there; on
// success its row is removed, on failure or cancellation the prepared draft is
// deleted again so that the row stays as it was. A create eBay did not confirm
// (ListingCreateOutcomeUnknownError) may have listed the item: the seller is
// told so, the saved or prepared draft stays, marked by the store, and a
// prepared draft's row goes, since publishing that draft again is what
// settles it.
//
// What `publishSavedDraftToEbay` must guarantee (the store's publish operation):
// - a cancellation is honoured only before the request that creates the
//   listing is sent; once it is sent, the publish waits for eBay's answer and
//   returns its result, so a CancellationError never stands for a listing that
//   exists on eBay, and the prepared draft of a listing that went live is never
//   deleted here;
// - on success the draft has moved into the published history, unless that
//   local step failed: the result is still returned, the saved draft kept and
//   the store's last error message warns the seller;
// - a create that was sent and whose outcome eBay did not confirm is thrown as
//   ListingCreateOutcomeUnknownError, the draft kept and marked;
// - any other failure is thrown as it came; the seller is told it in their
//   words (DraftPublishOutcome::errorDescription), the upload log keeps its
//   status and eBay's message.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishOutcome.h"

namespace quendral {

struct SavedDraftSinglePublishRequest {
    Uuid draftID;
    ListingEditorSnapshot snapshot;
    std::vector<SavedDraftImage> images;
    std::string displayName;
    /// The status line shown while the publish runs.
    std::string initialUploadStatusMessage;
    /// Also write a failure to the store's last error message (shown as an alert).
    bool presentFailureAlert = false;
};

struct SavedDraftSinglePublishExecutionResult {
    DraftPublishOutcome publishResult;
    std::string uploadStatusMessage;
    AppOperationStatus overlayStatus = AppOperationStatus::succeeded();
    std::string overlayDetail;
    std::optional<std::string> overlayLogPath;
};

struct PostRunDraftSinglePublishRequest {
    Uuid rowID;
    ListingEditorSnapshot snapshot;
    std::string displayName;
    std::string initialUploadStatusMessage;
};

struct PostRunDraftSinglePublishExecutionResult {
    DraftPublishOutcome publishResult;
    std::string uploadStatusMessage;
    AppOperationStatus overlayStatus = AppOperationStatus::succeeded();
    std::string overlayDetail;
    std::optional<std::string> overlayLogPath;
    /// The log the row keeps.
    std::optional<std::string> uploadLogPath;
    bool shouldMarkFailed = false;
};

/// The saved draft made from a row of the last run, about to be published.
struct PreparedPostRunDraftForPublish {
    Uuid draftID;
    std::vector<SavedDraftImage> images;
};

namespace DraftSinglePublishCoordinator {

/// The store's publish operation; see the guarantees above.
using PublishSavedDraftToEbay = std::function<EbayDraftUploadResult(
    const Uuid& draftID, const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>& images)>;

struct SavedDependencies {
    std::function<bool(const Uuid&)> hasPendingEdits;
    std::function<void(const Uuid&, const ListingEditorSnapshot&, const std::vector<SavedDraftImage>&)>
        savePendingEdits;
    PublishSavedDraftToEbay publishSavedDraftToEbay;
    std::function<std::optional<std::string>(const Uuid&)> latestUploadLogPath;
    /// Nothing clears it.
    std::function<void(const std::optional<std::string>&)> setLastErrorMessage;
};

struct PostRunDependencies {
    /// Saves the row's draft with this snapshot as a new saved draft; nothing when that failed.
    std::function<std::optional<PreparedPostRunDraftForPublish>(const Uuid&, const ListingEditorSnapshot&)>
        prepareDraftForPublish;
    PublishSavedDraftToEbay publishSavedDraftToEbay;
    std::function<std::optional<std::string>(const Uuid&)> latestUploadLogPath;
    std::function<std::optional<std::string>()> lastRunLogPath;
    /// What the draft's save told of why it failed, once `prepareDraftForPublish` gave nothing.
    std::function<std::optional<std::string>()> currentLastErrorMessage;
    /// The publish's own message, which no other source's clears.
    std::function<void(const std::optional<std::string>&)> setLastErrorMessage;
    std::function<void(const std::vector<Uuid>&)> removeRowsAfterDraftSave;
    std::function<void(const Uuid&)> deletePreparedDraft;
};

/// Never throws: a failure is carried in `publishResult`.
SavedDraftSinglePublishExecutionResult publishSavedDraft(const SavedDraftSinglePublishRequest& request,
                                                         const SavedDependencies& dependencies);
PostRunDraftSinglePublishExecutionResult publishPostRunDraft(const PostRunDraftSinglePublishRequest& request,
                                                             const PostRunDependencies& dependencies);

/// "Published listing 1234 (offer 55) • https://…", or ending in "." without an
/// address; a listing an earlier create made adds " (listed by the earlier
/// attempt)", and ", now revised to the draft's edits" inside it when revised.
std::string successMessage(const EbayDraftUploadResult& result);

} // namespace DraftSinglePublishCoordinator
} // namespace quendral
