#pragma once
// Publishes many drafts strictly one after another and counts what happened:
// published, failed, not ready, busy, not confirmed by eBay, and left over by a stop. Saved drafts are
// checked and published in one pass; the drafts of the last run are checked
// first, queued, then published from the queue. Nothing here throws: every
// problem becomes a count, and only a stop ends the loop early. A stop is read
// before each draft, never during an upload, so the draft in flight finishes.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishOutcome.h"

namespace quendral {

struct SavedDraftListingReadiness;

/// One saved draft as it stands when its turn comes: the editor's working copy
/// when it has unsaved edits.
struct SavedDraftBulkPublishLiveState {
    Uuid draftID;
    ListingEditorSnapshot snapshot;
    std::vector<SavedDraftImage> images;
    std::string displayName;

    friend bool operator==(const SavedDraftBulkPublishLiveState&, const SavedDraftBulkPublishLiveState&) = default;
};
void to_json(nlohmann::json& json, const SavedDraftBulkPublishLiveState& value);
void from_json(const nlohmann::json& json, SavedDraftBulkPublishLiveState& value);

/// One row of the last run, as its draft would be published.
struct PostRunDraftBulkPublishPreparedRow {
    Uuid rowID;
    ListingEditorSnapshot snapshot;
    std::vector<SavedDraftImage> images;
    std::string displayName;

    friend bool operator==(const PostRunDraftBulkPublishPreparedRow&,
                           const PostRunDraftBulkPublishPreparedRow&) = default;
};
void to_json(nlohmann::json& json, const PostRunDraftBulkPublishPreparedRow& value);
void from_json(const nlohmann::json& json, PostRunDraftBulkPublishPreparedRow& value);

/// The drafts to publish, in publishing order; a repeated id is published twice.
struct SavedDraftBulkPublishExecutionRequest {
    std::vector<Uuid> selectedDraftIDs;

    friend bool operator==(const SavedDraftBulkPublishExecutionRequest&,
                           const SavedDraftBulkPublishExecutionRequest&) = default;
};
void to_json(nlohmann::json& json, const SavedDraftBulkPublishExecutionRequest& value);
void from_json(const nlohmann::json& json, SavedDraftBulkPublishExecutionRequest& value);

struct PostRunDraftBulkPublishExecutionRequest {
    std::vector<Uuid> selectedRowIDs;

    friend bool operator==(const PostRunDraftBulkPublishExecutionRequest&,
                           const PostRunDraftBulkPublishExecutionRequest&) = default;
};
void to_json(nlohmann::json& json, const PostRunDraftBulkPublishExecutionRequest& value);
void from_json(const nlohmann::json& json, PostRunDraftBulkPublishExecutionRequest& value);

/// What a bulk publish came to, for both entry points.
struct DraftBulkPublishExecutionResult {
    int publishedCount = 0;
    /// Failed uploads, and drafts or rows that could not be read.
    int failedCount = 0;
    int notReadyCount = 0;
    /// Drafts busy before the check, and uploads that did not start.
    int busyCount = 0;
    /// Drafts left unprocessed by a stop.
    int canceledRemainingCount = 0;
    /// Uploads whose create eBay did not confirm: the listing may exist, and
    /// the draft stays in Saved Drafts, marked.
    int unconfirmedCount = 0;
    std::string statusMessage;
    /// canceled after a stop, else failed (with the summary) when a draft
    /// failed or went unconfirmed, else succeeded.
    AppOperationStatus overlayStatus = AppOperationStatus::succeeded();
    std::string overlayDetail;
};
using SavedDraftBulkPublishExecutionResult = DraftBulkPublishExecutionResult;
using PostRunDraftBulkPublishExecutionResult = DraftBulkPublishExecutionResult;

namespace DraftBulkPublishCoordinator {

struct SavedDependencies {
    /// The stop flag the overlay's cancel button raises.
    std::function<bool()> isCancellationRequested;
    /// Being uploaded or having its category changed.
    std::function<bool(const Uuid&)> isBusy;
    /// Nothing when no saved draft has the id.
    std::function<std::optional<SavedDraftBulkPublishLiveState>(const Uuid&)> liveState;
    std::function<SavedDraftListingReadiness(const Uuid&, const ListingEditorSnapshot&,
                                             const std::vector<SavedDraftImage>&)>
        savedDraftListingReadiness;
    /// The saved-drafts bulk status line; nothing clears it.
    std::function<void(const std::optional<std::string>&)> setStatusMessage;
    std::function<void(const Uuid&, const std::string&)> setDraftUploadStatus;
    /// Begins or refreshes the bulk overlay with a detail and a progress label.
    std::function<void(const std::string&, const std::string&)> updateOverlay;
    /// The single publish of one draft, overlay and failure alert off. Not
    /// started (the draft turned busy) counts as busy.
    std::function<DraftPublishOutcome(const Uuid&, const ListingEditorSnapshot&, const std::vector<SavedDraftImage>&)>
        uploadDraft;
};

struct PostRunDependencies {
    std::function<bool()> isCancellationRequested;
    std::function<bool(const Uuid&)> isBusy;
    /// Nothing when the row is gone, has no run result, or its run failed.
    std::function<std::optional<PostRunDraftBulkPublishPreparedRow>(const Uuid&)> preparedRow;
    std::function<SavedDraftListingReadiness(const Uuid&, const ListingEditorSnapshot&,
                                             const std::vector<SavedDraftImage>&)>
        savedDraftListingReadiness;
    /// The post-run bulk status line; nothing clears it.
    std::function<void(const std::optional<std::string>&)> setStatusMessage;
    /// The post-run bulk progress line; nothing clears it.
    std::function<void(const std::optional<std::string>&)> setProgressMessage;
    std::function<void(const Uuid&, const std::string&)> setRowUploadStatus;
    /// Replaces the set of rows shown as queued.
    std::function<void(const std::set<Uuid>&)> setQueuedRowIDs;
    std::function<void(const std::string&, const std::string&)> updateOverlay;
    /// The single publish of one row with the content captured when it was checked.
    std::function<DraftPublishOutcome(const Uuid&, const ListingEditorSnapshot&)> uploadDraft;
};

SavedDraftBulkPublishExecutionResult executeSavedDrafts(const SavedDraftBulkPublishExecutionRequest& request,
                                                        const SavedDependencies& dependencies);
PostRunDraftBulkPublishExecutionResult executePostRunDrafts(const PostRunDraftBulkPublishExecutionRequest& request,
                                                            const PostRunDependencies& dependencies);

/// The counts of `counts` as "Published 2 draft(s) • 1 failed • 1 may already
/// be on eBay • Stopped with 3 remaining", each part only when its count is at
/// least 1; "No drafts were published." when every count is 0. The texts are
/// not read.
std::string summaryMessage(const DraftBulkPublishExecutionResult& counts);

} // namespace DraftBulkPublishCoordinator
} // namespace quendral
