#pragma once
// Keeps the blocking publish overlay and its operation lock in step. The
// caller keeps the overlay state and passes it in; `begin` opens the overlay
// and begins the lock (or, for the next draft of a bulk run, updates it),
// `end` finishes the lock and clears the overlay, and `requestCancellation`
// turns the cancel button into a cancel-requested lock and says whether the
// running task is to be cancelled (a single publish) or left to stop between
// drafts (a bulk publish).

#include <functional>
#include <optional>
#include <string>

#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// Between publishes: no context, no lock, no cancellation.
struct DraftPublishOverlayState {
    std::optional<DraftPublishOverlayContext> overlayContext;
    std::optional<Uuid> activeOperationID;
    bool isCancellationRequested = false;

    friend bool operator==(const DraftPublishOverlayState&, const DraftPublishOverlayState&) = default;
};

struct DraftPublishOverlayBeginRequest {
    std::string title;
    std::string detail;
    DraftPublishOverlayScope scope = DraftPublishOverlayScope::savedDraftSingle;
    DraftPublishOverlayState state;
    /// The draft or row the publish is about.
    std::optional<Uuid> relatedEntityID;
    std::optional<std::string> progressLabel;
    std::optional<std::string> logPath;
};

struct DraftPublishOverlayEndRequest {
    DraftPublishOverlayState state;
    AppOperationStatus status = AppOperationStatus::succeeded();
    std::optional<std::string> detail;
    std::optional<Uuid> relatedEntityID;
    std::optional<std::string> logPath;
    std::optional<std::string> progressLabel;
};

struct DraftPublishOverlayCancellationResult {
    DraftPublishOverlayState state;
    /// A single publish: the caller cancels its task.
    bool shouldCancelTask = false;
    std::optional<std::string> savedDraftBulkStatusMessage;
    std::optional<std::string> postRunDraftBulkProgressMessage;
};

/// The lock kind of a publish of this scope.
AppOperationKind activityOperationKind(DraftPublishOverlayScope scope);
/// The lock scope: the draft or row for a single publish with an entity id,
/// else the whole application (saved drafts) or workspace (post-run drafts).
AppOperationScope activityOperationScope(DraftPublishOverlayScope scope, const std::optional<Uuid>& relatedEntityID);

namespace DraftPublishOverlayCoordinator {

struct BeginOperationRequest {
    AppOperationKind kind = AppOperationKind::publishSavedDraft;
    AppOperationScope scope;
    std::string title;
    std::string detail;
    bool isBlocking = false;
    bool isCancelable = false;
    std::optional<std::string> progressLabel;
    std::optional<Uuid> relatedEntityID;
    std::optional<std::string> logPath;
};

/// Absent values keep the lock's own; the status is always set.
struct UpdateOperationRequest {
    Uuid operationID;
    std::optional<std::string> title;
    std::optional<std::string> detail;
    AppOperationStatus status = AppOperationStatus::running();
    std::optional<std::string> progressLabel;
    std::optional<Uuid> relatedEntityID;
    std::optional<std::string> logPath;
};

struct FinishOperationRequest {
    Uuid operationID;
    AppOperationStatus status = AppOperationStatus::succeeded();
    std::optional<std::string> detail;
    std::optional<std::string> progressLabel;
    std::optional<Uuid> relatedEntityID;
    std::optional<std::string> logPath;
};

/// Wired to the operation lock list (AppOperationLockCoordinator).
struct Dependencies {
    /// Returns the new lock's id.
    std::function<Uuid(const BeginOperationRequest&)> beginOperation;
    std::function<void(const UpdateOperationRequest&)> updateOperation;
    std::function<void(const FinishOperationRequest&)> finishOperation;
};

/// A new context every call; a state that already has a lock updates it
/// (keeping cancel-requested) instead of beginning another.
DraftPublishOverlayState begin(const DraftPublishOverlayBeginRequest& request, const Dependencies& dependencies);
/// Always the empty state; finishes the lock when there is one.
DraftPublishOverlayState end(const DraftPublishOverlayEndRequest& request, const Dependencies& dependencies);
/// Nothing when no overlay is shown or a cancellation was already asked.
std::optional<DraftPublishOverlayCancellationResult> requestCancellation(const DraftPublishOverlayState& state,
                                                                         const Dependencies& dependencies);

} // namespace DraftPublishOverlayCoordinator
} // namespace quendral
