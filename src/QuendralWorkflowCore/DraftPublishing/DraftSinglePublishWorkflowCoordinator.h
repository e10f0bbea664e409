#pragma once
// Wraps the publish of one draft in what the screen shows around it: refuses
// a busy draft, marks it busy while it runs, shows the upload status line,
// optionally opens and closes the blocking overlay, and for a row of the last
// run keeps its failed mark and upload log.
//
// The workflow runs on a worker while the busy marks live on the UI thread, so
// "is it busy? then mark it busy" is one closure, `markBusyIfIdle`, run as one
// step there: two requests for one draft (a double click, two confirmations)
// can never both start a publish.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishOutcome.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftSinglePublishCoordinator.h"

namespace quendral {

/// A saved draft's content as the editor holds it.
struct SavedDraftSinglePublishLiveState {
    ListingEditorSnapshot snapshot;
    std::vector<SavedDraftImage> images;
    std::string displayName;
};

inline constexpr const char* savedDraftInitialUploadStatus = "Uploading draft to eBay...";
inline constexpr const char* postRunDraftInitialUploadStatus = "Preparing draft for eBay...";

namespace DraftSinglePublishWorkflowCoordinator {

struct SavedRequest {
    Uuid draftID;
    /// Used when the editor holds no newer content.
    ListingEditorSnapshot fallbackSnapshot;
    std::vector<SavedDraftImage> fallbackImages;
    bool presentFailureAlert = false;
    bool manageOverlay = false;
};

struct PostRunRequest {
    Uuid rowID;
    ListingEditorSnapshot snapshot;
    bool manageOverlay = false;
};

struct SavedDependencies {
    /// In one UI-thread step: when the draft is not busy, marks it busy and
    /// answers true; otherwise changes nothing and answers false.
    std::function<bool(const Uuid&)> markBusyIfIdle;
    /// The draft's current content, falling back to the given snapshot and images.
    std::function<SavedDraftSinglePublishLiveState(const Uuid&, const ListingEditorSnapshot&,
                                                   const std::vector<SavedDraftImage>&)>
        liveState;
    std::function<void(const Uuid&, bool)> setBusy;
    std::function<void(const Uuid&, const std::string&)> setUploadStatus;
    /// Opens the overlay for the draft with its display name.
    std::function<void(const Uuid&, const std::string&)> beginOverlay;
    /// Closes it with the final status, detail and log path.
    std::function<void(const Uuid&, const AppOperationStatus&, const std::string&, const std::optional<std::string>&)>
        endOverlay;
    std::function<SavedDraftSinglePublishExecutionResult(const SavedDraftSinglePublishRequest&)> executePublish;
};

struct PostRunDependencies {
    /// The row has a draft that may be published.
    std::function<bool(const Uuid&)> isPublishable;
    /// As for saved drafts, for the row.
    std::function<bool(const Uuid&)> markBusyIfIdle;
    std::function<std::string(const Uuid&, const ListingEditorSnapshot&)> displayName;
    std::function<void(const Uuid&, bool)> setBusy;
    std::function<void(const Uuid&, bool)> setFailedState;
    std::function<void(const Uuid&, const std::string&)> setUploadStatus;
    std::function<void(const Uuid&, const std::optional<std::string>&)> setUploadLogPath;
    std::function<void(const Uuid&, const std::string&)> beginOverlay;
    std::function<void(const Uuid&, const AppOperationStatus&, const std::string&, const std::optional<std::string>&)>
        endOverlay;
    std::function<PostRunDraftSinglePublishExecutionResult(const PostRunDraftSinglePublishRequest&)> executePublish;
};

/// Not started when the draft was busy; never throws.
DraftPublishOutcome publishSavedDraft(const SavedRequest& request, const SavedDependencies& dependencies);
/// Not started when the row was busy or has nothing to publish; never throws.
DraftPublishOutcome publishPostRunDraft(const PostRunRequest& request, const PostRunDependencies& dependencies);

} // namespace DraftSinglePublishWorkflowCoordinator
} // namespace quendral
