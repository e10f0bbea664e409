#pragma once
// Wraps a bulk publish for the screen: refuses to start while one runs (one
// flag for saved drafts and the last run's drafts together), refuses an empty
// selection, clears stale messages, runs the execution, shows its summary,
// raises the failure alert when a draft failed, and ends the overlay.
//
// The workflow runs on a worker while the flag lives on the UI thread, so "is
// a bulk publish running? then raise the flag" is one closure,
// `beginPublishingIfIdle`, run as one step there: two confirmations can never
// run two bulk publishes.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftBulkPublishCoordinator.h"

namespace quendral {

/// The alert raised after a bulk publish in which a draft failed. Each alert
/// has a new id, so two with the same counts are still two alerts.
struct DraftBulkPublishFailureAlertContext {
    Uuid id = Uuid::random();
    int failedCount = 0;
    int notReadyCount = 0;
    int busyCount = 0;
    int canceledRemainingCount = 0;
    /// Drafts whose create eBay did not confirm.
    int unconfirmedCount = 0;

    /// "1 Draft Failed to Publish", "2 Drafts Failed to Publish"; with no
    /// failure, "1 Draft May Already Be on eBay", "2 Drafts May Already Be on eBay".
    std::string title() const;
    /// What failed, where to look, what eBay did not confirm, and what was
    /// skipped or left over.
    std::string message() const;

    friend bool operator==(const DraftBulkPublishFailureAlertContext&,
                           const DraftBulkPublishFailureAlertContext&) = default;
};

namespace DraftBulkPublishWorkflowCoordinator {

struct SavedRequest {
    std::vector<Uuid> selectedDraftIDs;
};

struct PostRunRequest {
    std::vector<Uuid> selectedRowIDs;
};

struct SavedDependencies {
    /// In one UI-thread step: when no bulk publish runs, raises the flag and
    /// answers true; otherwise changes nothing and answers false.
    std::function<bool()> beginPublishingIfIdle;
    /// Lowers (or raises) the flag.
    std::function<void(bool)> setIsPublishing;
    std::function<void(const std::optional<std::string>&)> setStatusMessage;
    std::function<void(const std::optional<DraftBulkPublishFailureAlertContext>&)> setFailureAlertContext;
    std::function<void()> clearMassUpdateStatus;
    std::function<void(const AppOperationStatus&, const std::string&)> endOverlay;
    std::function<SavedDraftBulkPublishExecutionResult(const SavedDraftBulkPublishExecutionRequest&)> executePublish;
};

struct PostRunDependencies {
    std::function<bool()> beginPublishingIfIdle;
    std::function<void(bool)> setIsPublishing;
    std::function<void(const std::optional<std::string>&)> setStatusMessage;
    std::function<void(const std::optional<std::string>&)> setProgressMessage;
    std::function<void(const std::optional<DraftBulkPublishFailureAlertContext>&)> setFailureAlertContext;
    std::function<void()> clearMassUpdateStatus;
    std::function<void(const std::set<Uuid>&)> setQueuedRowIDs;
    std::function<void(const AppOperationStatus&, const std::string&)> endOverlay;
    std::function<PostRunDraftBulkPublishExecutionResult(const PostRunDraftBulkPublishExecutionRequest&)>
        executePublish;
};

void publishSavedDrafts(const SavedRequest& request, const SavedDependencies& dependencies);
void publishPostRunDrafts(const PostRunRequest& request, const PostRunDependencies& dependencies);

} // namespace DraftBulkPublishWorkflowCoordinator
} // namespace quendral
