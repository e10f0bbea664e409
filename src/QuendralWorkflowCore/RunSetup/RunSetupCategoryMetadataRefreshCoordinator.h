#pragma once
// Fetches the field metadata of the setup's chosen category anew while the
// seller goes on editing: decide and publish the start state, fetch, then
// merge the answer into the snapshot that is on screen by then, unless the
// selection changed meanwhile.
//
// How the caller runs it. `refresh` is meant for a worker thread. It calls
// `fetchMetadata` on the thread it runs on, and every other closure only
// inside a job it hands to `runOnMainThread`, in two jobs:
//   1. currentSnapshot, beginRefresh, applyStart;
//   2. currentSelectionKey, currentSnapshot, completeRefresh, applyCompletion.
// `runOnMainThread` must run the job on the thread that owns the setup screen
// and return only when the job has finished (a blocking queued call), so that
// no edit of the screen lands between reading the snapshot and publishing the
// result: an edit made during the fetch is then part of the completed
// snapshot instead of being overwritten. Without `runOnMainThread` the jobs
// run directly, which is right only when `refresh` itself runs on that thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryWorkflowCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupDraftCoordinator.h"

namespace quendral {

struct RunSetupCategoryMetadataRefreshRequest {
    RunPresetDefinition preset{};
    /// The categories the screen offers.
    std::vector<EbayCategoryOption> availableCategories{};
    /// The marketplace of the active draft marketplace, to fetch for.
    std::string marketplaceID{};
};

/// How one refresh ended.
enum class RunSetupCategoryMetadataRefreshOutcome {
    notFetched, ///< no category (or Fast ID): the start state emptied the metadata
    applied,    ///< the fetched metadata is on screen
    failed,     ///< the fetch failed; the screen says so and keeps its metadata and values
    stale,      ///< the selection changed during the fetch; nothing applied
};

namespace RunSetupCategoryMetadataRefreshCoordinator {

struct Dependencies {
    /// The setup snapshot on screen at the moment of the call.
    std::function<RunSetupDraftSnapshot()> currentSnapshot;
    /// The category selection key of the snapshot on screen.
    std::function<std::string(const RunPresetDefinition&)> currentSelectionKey;
    /// `RunSetupCategoryWorkflowCoordinator::beginMetadataRefresh` with its dependencies.
    std::function<RunSetupCategoryMetadataRefreshStartResult(const RunPresetDefinition&, const RunSetupDraftSnapshot&,
                                                             const std::vector<EbayCategoryOption>&)>
        beginRefresh;
    /// The category's field metadata for the marketplace. The application
    /// passes the store's `resolvedDraftCategoryFieldResolution(categoryID,
    /// categoryPath, marketplaceID)` (local category field catalog, else a
    /// fresh eBay Taxonomy fetch) turned into edit metadata by
    /// `makeDraftCategoryEditMetadata`. It throws when neither gives an answer,
    /// rather than answering empty metadata; the exception's text says why.
    std::function<DraftCategoryEditMetadata(const std::string& categoryID, const std::string& categoryPath,
                                            const std::string& marketplaceID)>
        fetchMetadata;
    /// `RunSetupCategoryWorkflowCoordinator::completeMetadataRefresh`; nothing when stale.
    std::function<std::optional<RunSetupCategoryMetadataRefreshCompletionResult>(
        const RunSetupCategoryMetadataRefreshCompletionRequest&)>
        completeRefresh;
    /// Puts the snapshot on screen and sets the refreshing flag.
    std::function<void(const RunSetupCategoryMetadataRefreshStartResult&)> applyStart;
    std::function<void(const RunSetupCategoryMetadataRefreshCompletionResult&)> applyCompletion;
    /// Runs a job as one unit on the screen's thread and returns when it is done.
    std::function<void(const std::function<void()>&)> runOnMainThread;
};

/// One refresh. The start state is always applied; a fetch follows only for
/// a selected category, and its answer (or its failure) is applied only while
/// the selection key is still the one the refresh started with.
RunSetupCategoryMetadataRefreshOutcome refresh(const RunSetupCategoryMetadataRefreshRequest& request,
                                               const Dependencies& dependencies);

} // namespace RunSetupCategoryMetadataRefreshCoordinator
} // namespace quendral
