#include "QuendralMornex/DraftWorkflows/DraftPublishing.h"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PublishingStore/PublishingStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftImageWorkspaceCoordinator.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/DraftWorkflows/DraftWorkflowRules.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

namespace quendral {

namespace {

constexpr const char* singlePublishOverlayTitle = "Publishing to eBay";
constexpr const char* singlePublishProgressLabel = "Uploading draft...";
constexpr const char* bulkPublishOverlayTitle = "Publishing Drafts to eBay";

/// The way from a publish job's worker to the UI thread while the publishing
/// backend lives; once it is gone, a hop ends the job as cancelled.
class PublishHop {
public:
    PublishHop(const AsyncJobs::Context& job, QPointer<DraftPublishing> publishing)
        : job_(&job), publishing_(std::move(publishing))
    {
    }

    template <class Work>
    auto operator()(Work&& work) const
    {
        return job_->onUiThread([&] {
            if (!publishing_) throw CancellationError();
            return work(*publishing_);
        });
    }

    const AsyncJobs::Context& job() const { return *job_; }

private:
    const AsyncJobs::Context* job_;
    QPointer<DraftPublishing> publishing_;
};

/// Puts `id` into `ids` or takes it out.
void setPublishMembership(std::set<Uuid>& ids, const Uuid& id, bool member)
{
    if (member) {
        ids.insert(id);
    } else {
        ids.erase(id);
    }
}

bool hasSucceeded(const std::map<Uuid, RowRunResult>& results, const Uuid& rowID)
{
    const auto result = results.find(rowID);
    return result != results.end() && result->second.status == RowRunStatus::success;
}

} // namespace

/// The closures a saved draft's bundle and a post-run row's bundle share, each
/// written once and told the difference by a `Kind`: where the view state
/// marks the draft busy and keeps its status lines, and its overlays' scopes.
/// A coordinator's two bundles are different types with members of the same
/// names, so the members both have are filled by one template per bundle.
struct DraftPublishing::SharedBundles {
    struct Kind {
        bool (DraftOperationsViewState::*isBusy)(const Uuid&) const;
        std::set<Uuid> DraftOperationsViewState::*uploadingIDs;
        std::map<Uuid, std::string> DraftOperationsViewState::*uploadStatusByID;
        std::optional<std::string> DraftOperationsViewState::*bulkPublishStatusMessage;
        std::optional<std::string> DraftsViewState::*massUpdateStatusMessage;
        DraftPublishOverlayScope singleOverlayScope;
        DraftPublishOverlayScope bulkOverlayScope;
    };

    static constexpr Kind savedDraft{
        .isBusy = &DraftOperationsViewState::isSavedDraftBusy,
        .uploadingIDs = &DraftOperationsViewState::uploadingSavedDraftIDs,
        .uploadStatusByID = &DraftOperationsViewState::draftUploadStatusByDraftID,
        .bulkPublishStatusMessage = &DraftOperationsViewState::savedDraftBulkPublishStatusMessage,
        .massUpdateStatusMessage = &DraftsViewState::savedDraftMassUpdateStatusMessage,
        .singleOverlayScope = DraftPublishOverlayScope::savedDraftSingle,
        .bulkOverlayScope = DraftPublishOverlayScope::savedDraftBulk,
    };
    static constexpr Kind postRunDraft{
        .isBusy = &DraftOperationsViewState::isPostRunRowBusy,
        .uploadingIDs = &DraftOperationsViewState::uploadingPostRunDraftRowIDs,
        .uploadStatusByID = &DraftOperationsViewState::postRunDraftUploadStatusByRowID,
        .bulkPublishStatusMessage = &DraftOperationsViewState::postRunDraftBulkPublishStatusMessage,
        .massUpdateStatusMessage = &DraftsViewState::postRunDraftMassUpdateStatusMessage,
        .singleOverlayScope = DraftPublishOverlayScope::postRunDraftSingle,
        .bulkOverlayScope = DraftPublishOverlayScope::postRunDraftBulk,
    };

    /// A single publish of its own opens the overlay and shows the failure
    /// alert; one inside a bulk publish leaves both to the bulk run.
    enum class Run { alone, insideBulk };

    // --- Closures of two bundles each ---

    static auto uploadStatusSetter(const PublishHop& hop, const Kind& kind)
    {
        return [hop, kind](const Uuid& id, const std::string& status) {
            hop([&](DraftPublishing& self) {
                self.view_.updateOperationsState([&](DraftOperationsViewState& state) {
                    (state.*kind.uploadStatusByID).insert_or_assign(id, status);
                });
            });
        };
    }

    static auto bulkStatusMessageSetter(const PublishHop& hop, const Kind& kind)
    {
        return [hop, kind](const std::optional<std::string>& message) {
            hop([&](DraftPublishing& self) {
                self.view_.updateOperationsState(
                    [&](DraftOperationsViewState& state) { state.*kind.bulkPublishStatusMessage = message; });
            });
        };
    }

    static auto postRunProgressMessageSetter(const PublishHop& hop)
    {
        return [hop](const std::optional<std::string>& message) {
            hop([&](DraftPublishing& self) {
                self.view_.updateOperationsState(
                    [&](DraftOperationsViewState& state) { state.postRunDraftBulkPublishProgressMessage = message; });
            });
        };
    }

    static auto queuedRowIDsSetter(const PublishHop& hop)
    {
        return [hop](const std::set<Uuid>& rowIDs) {
            hop([&](DraftPublishing& self) {
                self.view_.updateOperationsState(
                    [&](DraftOperationsViewState& state) { state.queuedPostRunDraftPublishRowIDs = rowIDs; });
            });
        };
    }

    static auto savedDraftUpload(const PublishHop& hop, Run run)
    {
        return [hop, run](const Uuid& id, const ListingEditorSnapshot& snapshot,
                          const std::vector<SavedDraftImage>& images) {
            const auto dependencies = hop(
                [&](DraftPublishing& self) { return self.savedDraftSinglePublishWorkflowDependencies(hop.job()); });
            return DraftSinglePublishWorkflowCoordinator::publishSavedDraft({.draftID = id,
                                                                             .fallbackSnapshot = snapshot,
                                                                             .fallbackImages = images,
                                                                             .presentFailureAlert = run == Run::alone,
                                                                             .manageOverlay = run == Run::alone},
                                                                            dependencies);
        };
    }

    static auto postRunDraftUpload(const PublishHop& hop, Run run)
    {
        return [hop, run](const Uuid& rowID, const ListingEditorSnapshot& snapshot) {
            const auto dependencies = hop(
                [&](DraftPublishing& self) { return self.postRunDraftSinglePublishWorkflowDependencies(hop.job()); });
            return DraftSinglePublishWorkflowCoordinator::publishPostRunDraft(
                {.rowID = rowID, .snapshot = snapshot, .manageOverlay = run == Run::alone}, dependencies);
        };
    }

    // --- The members both bundles of a coordinator have ---

    template <class Bundle>
    static Bundle confirmation(DraftPublishing* publishing, const Kind& kind)
    {
        Bundle bundle;
        bundle.isBusy = [publishing, kind](const Uuid& id) {
            return (publishing->view_.operationsState().*kind.isBusy)(id);
        };
        bundle.savedDraftListingReadiness = [publishing](const Uuid&, const ListingEditorSnapshot& snapshot,
                                                         const std::vector<SavedDraftImage>& images) {
            return publishing->bulkPublishReadiness(snapshot, images);
        };
        return bundle;
    }

    /// One publishing flag, one failure alert and one overlay for every bulk publish.
    template <class Bundle>
    static Bundle bulkWorkflow(const PublishHop& hop, const Kind& kind)
    {
        Bundle bundle;
        bundle.beginPublishingIfIdle = [hop] {
            return hop([](DraftPublishing& self) { return self.beginBulkPublishingIfIdle(); });
        };
        bundle.setIsPublishing = [hop](bool isPublishing) {
            hop([&](DraftPublishing& self) { self.setBulkPublishing(isPublishing); });
        };
        bundle.setStatusMessage = bulkStatusMessageSetter(hop, kind);
        bundle.setFailureAlertContext = [hop](const std::optional<DraftBulkPublishFailureAlertContext>& alert) {
            hop([&](DraftPublishing& self) { self.setBulkFailureAlert(alert); });
        };
        bundle.clearMassUpdateStatus = [hop, kind] {
            hop([&](DraftPublishing& self) {
                self.view_.updateDraftsState(
                    [&](DraftsViewState& state) { (state.*kind.massUpdateStatusMessage).reset(); });
            });
        };
        bundle.endOverlay = [hop](const AppOperationStatus& status, const std::string& detail) {
            hop([&](DraftPublishing& self) { self.endPublishOverlay(status, detail, std::nullopt, std::nullopt); });
        };
        return bundle;
    }

    template <class Bundle>
    static Bundle bulk(const PublishHop& hop, const Kind& kind)
    {
        Bundle bundle;
        bundle.isCancellationRequested = [hop] {
            return hop(
                [](DraftPublishing& self) { return self.view_.operationsState().draftPublishCancellationRequested; });
        };
        bundle.isBusy = [hop, kind](const Uuid& id) {
            return hop([&](DraftPublishing& self) { return (self.view_.operationsState().*kind.isBusy)(id); });
        };
        bundle.savedDraftListingReadiness = [hop](const Uuid&, const ListingEditorSnapshot& snapshot,
                                                  const std::vector<SavedDraftImage>& images) {
            return hop([&](DraftPublishing& self) { return self.bulkPublishReadiness(snapshot, images); });
        };
        bundle.setStatusMessage = bulkStatusMessageSetter(hop, kind);
        bundle.updateOverlay = [hop, kind](const std::string& detail, const std::string& progressLabel) {
            hop([&](DraftPublishing& self) {
                self.updateBulkPublishOverlay(kind.bulkOverlayScope, detail, progressLabel);
            });
        };
        return bundle;
    }

    template <class Bundle>
    static Bundle singleWorkflow(const PublishHop& hop, const Kind& kind)
    {
        Bundle bundle;
        bundle.markBusyIfIdle = [hop, kind](const Uuid& id) {
            return hop([&](DraftPublishing& self) {
                if ((self.view_.operationsState().*kind.uploadingIDs).contains(id)) return false;
                self.view_.updateOperationsState(
                    [&](DraftOperationsViewState& state) { (state.*kind.uploadingIDs).insert(id); });
                return true;
            });
        };
        bundle.setBusy = [hop, kind](const Uuid& id, bool busy) {
            hop([&](DraftPublishing& self) {
                self.view_.updateOperationsState(
                    [&](DraftOperationsViewState& state) { setPublishMembership(state.*kind.uploadingIDs, id, busy); });
            });
        };
        bundle.setUploadStatus = uploadStatusSetter(hop, kind);
        bundle.beginOverlay = [hop, kind](const Uuid& id, const std::string& displayName) {
            hop([&](DraftPublishing& self) {
                self.beginSinglePublishOverlay(kind.singleOverlayScope, id, displayName);
            });
        };
        bundle.endOverlay = [hop](const Uuid& id, const AppOperationStatus& status, const std::string& detail,
                                  const std::optional<std::string>& logPath) {
            hop([&](DraftPublishing& self) { self.endPublishOverlay(status, detail, id, logPath); });
        };
        return bundle;
    }
};

DraftPublishing::DraftPublishing(MainViewState& view, AppStore& store, DraftWorkingCopyAccess workingCopies,
                                 QObject* parent)
    : QObject(parent), view_(view), store_(store), workingCopies_(std::move(workingCopies))
{
}

// --- What a draft publishes ------------------------------------------------------------------

std::string DraftPublishing::savedDraftPublishDisplayName(const Uuid& draftID,
                                                          const ListingEditorSnapshot& snapshot) const
{
    const SavedListingDraft* stored = store_.drafts()->savedDraftWithID(draftID);
    return DraftWorkflowRules::publishDisplayName(snapshot.title, stored ? stored->identifiedItem : std::string());
}

std::string DraftPublishing::postRunDraftPublishDisplayName(const Uuid& rowID,
                                                            const ListingEditorSnapshot& snapshot) const
{
    const auto& results = store_.photoLibrary()->rowRunResultsByRowID();
    const auto result = results.find(rowID);
    return DraftWorkflowRules::publishDisplayName(
        snapshot.title, result != results.end() ? result->second.identifiedItem : std::string());
}

std::optional<SavedDraftBulkPublishLiveState> DraftPublishing::savedDraftLiveState(const Uuid& draftID) const
{
    const SavedListingDraft* stored = store_.drafts()->savedDraftWithID(draftID);
    if (!stored) return std::nullopt;
    ListingEditorSnapshot snapshot = workingCopies_.savedDraftSnapshot(draftID, stored->editorSnapshot);
    std::vector<SavedDraftImage> images = SavedDraftImageWorkspaceCoordinator::workingImages(
        {.draftID = draftID, .fallbackImages = stored->images}, workingCopies_.savedDraftImageWorkspaceState(),
        workingCopies_.savedDraftImageWorkspaceDependencies());
    std::string name = savedDraftPublishDisplayName(draftID, snapshot);
    return SavedDraftBulkPublishLiveState{.draftID = draftID,
                                          .snapshot = std::move(snapshot),
                                          .images = std::move(images),
                                          .displayName = std::move(name)};
}

std::optional<ListingEditorSnapshot> DraftPublishing::postRunSnapshotForPublish(const Uuid& rowID) const
{
    // The listing the row's successful run built; none for a failed row or one without a result.
    const std::optional<ListingEditorSnapshot> unedited = workingCopies_.originalPostRunDraftSnapshot(rowID);
    if (!unedited) return std::nullopt;
    return workingCopies_.savedDraftSnapshot(rowID, *unedited);
}

std::optional<PostRunDraftBulkPublishPreparedRow> DraftPublishing::postRunPreparedRow(const Uuid& rowID) const
{
    const ImageRow* row = store_.photoLibrary()->rowWithID(rowID);
    if (!row) return std::nullopt;
    std::optional<ListingEditorSnapshot> snapshot = postRunSnapshotForPublish(rowID);
    if (!snapshot) return std::nullopt;
    std::vector<SavedDraftImage> images;
    images.reserve(row->images.size());
    for (const ImportedImage& image : row->images) {
        images.emplace_back(image.id, image.originalFilename, image.storedFilename, image.rotationDegrees);
    }
    std::string name = postRunDraftPublishDisplayName(rowID, *snapshot);
    return PostRunDraftBulkPublishPreparedRow{
        .rowID = rowID, .snapshot = std::move(*snapshot), .images = std::move(images), .displayName = std::move(name)};
}

SavedDraftListingReadiness DraftPublishing::bulkPublishReadiness(const ListingEditorSnapshot& snapshot,
                                                                 const std::vector<SavedDraftImage>& images) const
{
    return store_.sellerMarketplaceListingReadiness(
        {.snapshot = snapshot,
         .images = images,
         .legacyShippingDetails = std::nullopt,
         .legacyTradingValidationMode = LegacyTradingValidationMode::fullDraft,
         .environment = EbayEnvironment::production},
        store_.draftReadinessEvaluatorDependencies());
}

std::vector<Uuid> DraftPublishing::savedDraftPublishTargets(
    const std::optional<std::vector<Uuid>>& targetDraftIDs) const
{
    const std::set<Uuid>& ticked = view_.draftsState().selectedSavedDraftIDsForBulkEditing;
    const std::vector<Uuid> targets = targetDraftIDs.value_or(std::vector<Uuid>(ticked.begin(), ticked.end()));
    std::vector<Uuid> savedOrder;
    savedOrder.reserve(store_.drafts()->savedDrafts().size());
    for (const SavedListingDraft& draft : store_.drafts()->savedDrafts()) savedOrder.push_back(draft.id);
    return DraftWorkflowRules::publishTargetsInOrder(savedOrder, targets);
}

std::vector<Uuid> DraftPublishing::postRunDraftPublishTargets(
    const std::optional<std::vector<Uuid>>& targetRowIDs) const
{
    const std::set<Uuid>& ticked = view_.draftsState().selectedRowIDsForDraftSaving;
    const std::vector<Uuid> targets = targetRowIDs.value_or(std::vector<Uuid>(ticked.begin(), ticked.end()));
    const auto& results = store_.photoLibrary()->rowRunResultsByRowID();
    std::vector<Uuid> runOrder;
    for (const ImageRow& row : store_.photoLibrary()->rows()) {
        if (hasSucceeded(results, row.id)) runOrder.push_back(row.id);
    }
    return DraftWorkflowRules::publishTargetsInOrder(runOrder, targets);
}

// --- Confirmations and the overlay -------------------------------------------------------------

DraftPublishConfirmationCoordinator::SavedDependencies DraftPublishing::savedDraftPublishConfirmationDependencies()
{
    auto bundle = SharedBundles::confirmation<DraftPublishConfirmationCoordinator::SavedDependencies>(
        this, SharedBundles::savedDraft);
    bundle.liveState = [this](const Uuid& id) { return savedDraftLiveState(id); };
    return bundle;
}

DraftPublishConfirmationCoordinator::PostRunDependencies DraftPublishing::postRunDraftPublishConfirmationDependencies()
{
    auto bundle = SharedBundles::confirmation<DraftPublishConfirmationCoordinator::PostRunDependencies>(
        this, SharedBundles::postRunDraft);
    bundle.preparedRow = [this](const Uuid& rowID) { return postRunPreparedRow(rowID); };
    return bundle;
}

DraftPublishOverlayCoordinator::Dependencies DraftPublishing::draftPublishOverlayDependencies()
{
    AppStore* store = &store_;
    return {
        .beginOperation =
            [store](const DraftPublishOverlayCoordinator::BeginOperationRequest& request) {
                std::vector<AppOperationLock> locks = store->operationLocks();
                const Uuid id = AppOperationLockCoordinator::beginOperation(locks,
                                                                            {.kind = request.kind,
                                                                             .scope = request.scope,
                                                                             .title = request.title,
                                                                             .detail = request.detail,
                                                                             .isBlocking = request.isBlocking,
                                                                             .isCancelable = request.isCancelable,
                                                                             .progressLabel = request.progressLabel,
                                                                             .relatedEntityID = request.relatedEntityID,
                                                                             .logPath = request.logPath},
                                                                            store->now());
                store->setOperationLocks(std::move(locks));
                return id;
            },
        .updateOperation =
            [store](const DraftPublishOverlayCoordinator::UpdateOperationRequest& request) {
                std::vector<AppOperationLock> locks = store->operationLocks();
                AppOperationLockCoordinator::updateOperation(locks,
                                                             {.operationID = request.operationID,
                                                              .title = request.title,
                                                              .detail = request.detail,
                                                              .status = request.status,
                                                              .progressLabel = request.progressLabel,
                                                              .relatedEntityID = request.relatedEntityID,
                                                              .logPath = request.logPath},
                                                             store->now());
                store->setOperationLocks(std::move(locks));
            },
        .finishOperation =
            [store](const DraftPublishOverlayCoordinator::FinishOperationRequest& request) {
                std::vector<AppOperationLock> locks = store->operationLocks();
                AppOperationLockCoordinator::finishOperation(locks,
                                                             {.operationID = request.operationID,
                                                              .status = request.status,
                                                              .detail = request.detail,
                                                              .progressLabel = request.progressLabel,
                                                              .relatedEntityID = request.relatedEntityID,
                                                              .logPath = request.logPath},
                                                             store->now());
                store->setOperationLocks(std::move(locks));
            },
    };
}

void DraftPublishing::beginPublishOverlay(const DraftPublishOverlayBeginRequest& request)
{
    DraftPublishOverlayBeginRequest current = request;
    current.state = view_.operationsState().publishOverlayState();
    const DraftPublishOverlayState next = DraftPublishOverlayCoordinator::begin(current,
                                                                                draftPublishOverlayDependencies());
    view_.updateOperationsState([&](DraftOperationsViewState& state) { state.applyPublishOverlayState(next); });
}

void DraftPublishing::endPublishOverlay(const AppOperationStatus& status, const std::optional<std::string>& detail,
                                        const std::optional<Uuid>& relatedEntityID,
                                        const std::optional<std::string>& logPath)
{
    const DraftPublishOverlayState next = DraftPublishOverlayCoordinator::end(
        {.state = view_.operationsState().publishOverlayState(),
         .status = status,
         .detail = detail,
         .relatedEntityID = relatedEntityID,
         .logPath = logPath,
         .progressLabel = std::nullopt},
        draftPublishOverlayDependencies());
    view_.updateOperationsState([&](DraftOperationsViewState& state) { state.applyPublishOverlayState(next); });
}

void DraftPublishing::beginSinglePublishOverlay(DraftPublishOverlayScope scope, const Uuid& id,
                                                const std::string& displayName)
{
    beginPublishOverlay({.title = singlePublishOverlayTitle,
                         .detail = "Uploading " + displayName + ". Editing is paused until the publish finishes.",
                         .scope = scope,
                         .state = {},
                         .relatedEntityID = id,
                         .progressLabel = std::string(singlePublishProgressLabel),
                         .logPath = std::nullopt});
}

void DraftPublishing::updateBulkPublishOverlay(DraftPublishOverlayScope scope, const std::string& detail,
                                               const std::string& progressLabel)
{
    beginPublishOverlay({.title = bulkPublishOverlayTitle,
                         .detail = detail,
                         .scope = scope,
                         .state = {},
                         .relatedEntityID = std::nullopt,
                         .progressLabel = progressLabel,
                         .logPath = std::nullopt});
}

// --- Small writers the bundles share -------------------------------------------------------------

bool DraftPublishing::beginBulkPublishingIfIdle()
{
    if (view_.operationsState().isPublishingSelectedDrafts) return false;
    setBulkPublishing(true);
    return true;
}

void DraftPublishing::setBulkPublishing(bool isPublishing)
{
    view_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.isPublishingSelectedDrafts = isPublishing; });
}

void DraftPublishing::setBulkFailureAlert(const std::optional<DraftBulkPublishFailureAlertContext>& alert)
{
    view_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftBulkPublishFailureAlertContext = alert; });
}

std::optional<PreparedPostRunDraftForPublish> DraftPublishing::newSavedDraftOfRow(
    const Uuid& rowID, const std::set<Uuid>& earlierDraftIDs) const
{
    for (const SavedListingDraft& draft : store_.drafts()->savedDrafts()) {
        if (draft.sourceRowID == rowID && !earlierDraftIDs.contains(draft.id))
            return PreparedPostRunDraftForPublish{.draftID = draft.id, .images = draft.images};
    }
    return std::nullopt;
}

// --- The publish task ------------------------------------------------------------------------------

void DraftPublishing::startDraftPublishTask(const DraftPublishConfirmationContext& context)
{
    // Closing the confirmation and "a publish running? then start nothing" are
    // one step on the UI thread, so a double click cannot start a second publish.
    const bool idle = !view_.operationsState().draftPublishTask;
    view_.updateOperationsState([idle](DraftOperationsViewState& state) {
        state.draftPublishConfirmationContext.reset();
        if (idle) state.draftPublishCancellationRequested = false;
    });
    if (!idle) return;
    const Uuid taskID = Uuid::random();
    const QPointer<DraftPublishing> self(this);
    const CancellationToken token = store_.jobs().start(
        [self, context](AsyncJobs::Context& job) {
            const PublishHop hop(job, self);
            const auto dependencies = hop(
                [&job](DraftPublishing& publishing) { return publishing.draftPublishExecutionDependencies(job); });
            DraftPublishExecutionCoordinator::execute(context, dependencies);
        },
        [self, taskID] {
            if (self) self->finishDraftPublishTask(taskID);
        },
        [self, taskID](std::exception_ptr) {
            if (self) self->finishDraftPublishTask(taskID);
        });
    view_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftPublishTask = ViewTaskHandle(token, taskID); });
}

void DraftPublishing::finishDraftPublishTask(const Uuid& taskID)
{
    // A task that a newer one replaced leaves the newer one's state alone.
    const auto& task = view_.operationsState().draftPublishTask;
    if (task && task->id != taskID) return;
    view_.updateOperationsState([](DraftOperationsViewState& state) {
        state.draftPublishTask.reset();
        state.draftPublishCancellationRequested = false;
    });
    emit draftPublishTaskFinished();
}

void DraftPublishing::publishSelectedDrafts(const AsyncJobs::Context& job, const QPointer<DraftPublishing>& publishing,
                                            const std::optional<std::vector<Uuid>>& targetDraftIDs)
{
    const PublishHop hop(job, publishing);
    struct Start {
        std::vector<Uuid> targets;
        DraftBulkPublishWorkflowCoordinator::SavedDependencies dependencies;
    };
    const Start start = hop([&](DraftPublishing& self) {
        return Start{self.savedDraftPublishTargets(targetDraftIDs),
                     self.savedDraftBulkPublishWorkflowDependencies(job)};
    });
    DraftBulkPublishWorkflowCoordinator::publishSavedDrafts({.selectedDraftIDs = start.targets}, start.dependencies);
}

void DraftPublishing::publishSelectedPostRunDrafts(const AsyncJobs::Context& job,
                                                   const QPointer<DraftPublishing>& publishing,
                                                   const std::optional<std::vector<Uuid>>& targetRowIDs)
{
    const PublishHop hop(job, publishing);
    struct Start {
        std::vector<Uuid> targets;
        DraftBulkPublishWorkflowCoordinator::PostRunDependencies dependencies;
    };
    const Start start = hop([&](DraftPublishing& self) {
        return Start{self.postRunDraftPublishTargets(targetRowIDs),
                     self.postRunDraftBulkPublishWorkflowDependencies(job)};
    });
    DraftBulkPublishWorkflowCoordinator::publishPostRunDrafts({.selectedRowIDs = start.targets}, start.dependencies);
}

// --- The execution bundle ------------------------------------------------------------------------

DraftPublishExecutionCoordinator::Dependencies DraftPublishing::draftPublishExecutionDependencies(
    const AsyncJobs::Context& job)
{
    const PublishHop hop(job, this);
    return {
        .savedDraftLiveState = [hop](const Uuid& id) -> std::optional<SavedDraftSinglePublishLiveState> {
            return hop([&](DraftPublishing& self) -> std::optional<SavedDraftSinglePublishLiveState> {
                std::optional<SavedDraftBulkPublishLiveState> live = self.savedDraftLiveState(id);
                if (!live) return std::nullopt;
                return SavedDraftSinglePublishLiveState{.snapshot = std::move(live->snapshot),
                                                        .images = std::move(live->images),
                                                        .displayName = std::move(live->displayName)};
            });
        },
        .postRunSnapshotForPublish =
            [hop](const Uuid& rowID) {
                return hop([&](DraftPublishing& self) { return self.postRunSnapshotForPublish(rowID); });
            },
        .uploadSavedDraft = SharedBundles::savedDraftUpload(hop, SharedBundles::Run::alone),
        .uploadPostRunDraft = SharedBundles::postRunDraftUpload(hop, SharedBundles::Run::alone),
        .publishSavedDrafts = [self = QPointer<DraftPublishing>(this), context = &job](
                                  const std::vector<Uuid>& ids) { publishSelectedDrafts(*context, self, ids); },
        .publishPostRunDrafts =
            [self = QPointer<DraftPublishing>(this), context = &job](const std::vector<Uuid>& rowIDs) {
                publishSelectedPostRunDrafts(*context, self, rowIDs);
            },
    };
}

// --- The bulk bundles ------------------------------------------------------------------------------

DraftBulkPublishWorkflowCoordinator::SavedDependencies DraftPublishing::savedDraftBulkPublishWorkflowDependencies(
    const AsyncJobs::Context& job)
{
    const PublishHop hop(job, this);
    auto bundle = SharedBundles::bulkWorkflow<DraftBulkPublishWorkflowCoordinator::SavedDependencies>(
        hop, SharedBundles::savedDraft);
    bundle.executePublish = [hop](const SavedDraftBulkPublishExecutionRequest& request) {
        const auto dependencies = hop(
            [&](DraftPublishing& self) { return self.savedDraftBulkPublishDependencies(hop.job()); });
        return DraftBulkPublishCoordinator::executeSavedDrafts(request, dependencies);
    };
    return bundle;
}

DraftBulkPublishWorkflowCoordinator::PostRunDependencies DraftPublishing::postRunDraftBulkPublishWorkflowDependencies(
    const AsyncJobs::Context& job)
{
    const PublishHop hop(job, this);
    auto bundle = SharedBundles::bulkWorkflow<DraftBulkPublishWorkflowCoordinator::PostRunDependencies>(
        hop, SharedBundles::postRunDraft);
    bundle.setProgressMessage = SharedBundles::postRunProgressMessageSetter(hop);
    bundle.setQueuedRowIDs = SharedBundles::queuedRowIDsSetter(hop);
    bundle.executePublish = [hop](const PostRunDraftBulkPublishExecutionRequest& request) {
        const auto dependencies = hop(
            [&](DraftPublishing& self) { return self.postRunDraftBulkPublishDependencies(hop.job()); });
        return DraftBulkPublishCoordinator::executePostRunDrafts(request, dependencies);
    };
    return bundle;
}

DraftBulkPublishCoordinator::SavedDependencies DraftPublishing::savedDraftBulkPublishDependencies(
    const AsyncJobs::Context& job)
{
    const PublishHop hop(job, this);
    auto bundle = SharedBundles::bulk<DraftBulkPublishCoordinator::SavedDependencies>(hop, SharedBundles::savedDraft);
    bundle.liveState = [hop](const Uuid& id) {
        return hop([&](DraftPublishing& self) { return self.savedDraftLiveState(id); });
    };
    bundle.setDraftUploadStatus = SharedBundles::uploadStatusSetter(hop, SharedBundles::savedDraft);
    // Each draft through the single publish, which leaves the overlay and the alert to the bulk run.
    bundle.uploadDraft = SharedBundles::savedDraftUpload(hop, SharedBundles::Run::insideBulk);
    return bundle;
}

DraftBulkPublishCoordinator::PostRunDependencies DraftPublishing::postRunDraftBulkPublishDependencies(
    const AsyncJobs::Context& job)
{
    const PublishHop hop(job, this);
    auto bundle = SharedBundles::bulk<DraftBulkPublishCoordinator::PostRunDependencies>(hop,
                                                                                        SharedBundles::postRunDraft);
    bundle.preparedRow = [hop](const Uuid& rowID) {
        return hop([&](DraftPublishing& self) { return self.postRunPreparedRow(rowID); });
    };
    bundle.setProgressMessage = SharedBundles::postRunProgressMessageSetter(hop);
    bundle.setRowUploadStatus = SharedBundles::uploadStatusSetter(hop, SharedBundles::postRunDraft);
    bundle.setQueuedRowIDs = SharedBundles::queuedRowIDsSetter(hop);
    bundle.uploadDraft = SharedBundles::postRunDraftUpload(hop, SharedBundles::Run::insideBulk);
    return bundle;
}

// --- The single publish bundles ---------------------------------------------------------------------

DraftSinglePublishWorkflowCoordinator::SavedDependencies DraftPublishing::savedDraftSinglePublishWorkflowDependencies(
    const AsyncJobs::Context& job)
{
    const PublishHop hop(job, this);
    auto bundle = SharedBundles::singleWorkflow<DraftSinglePublishWorkflowCoordinator::SavedDependencies>(
        hop, SharedBundles::savedDraft);
    bundle.liveState = [hop](const Uuid& id, const ListingEditorSnapshot& fallbackSnapshot,
                             const std::vector<SavedDraftImage>& fallbackImages) {
        return hop([&](DraftPublishing& self) {
            ListingEditorSnapshot snapshot = self.workingCopies_.savedDraftSnapshot(id, fallbackSnapshot);
            std::vector<SavedDraftImage> images = SavedDraftImageWorkspaceCoordinator::workingImages(
                {.draftID = id, .fallbackImages = fallbackImages}, self.workingCopies_.savedDraftImageWorkspaceState(),
                self.workingCopies_.savedDraftImageWorkspaceDependencies());
            std::string name = self.savedDraftPublishDisplayName(id, snapshot);
            return SavedDraftSinglePublishLiveState{
                .snapshot = std::move(snapshot), .images = std::move(images), .displayName = std::move(name)};
        });
    };
    bundle.executePublish = [hop](const SavedDraftSinglePublishRequest& request) {
        const auto dependencies = hop(
            [&](DraftPublishing& self) { return self.savedDraftSinglePublishDependencies(hop.job()); });
        return DraftSinglePublishCoordinator::publishSavedDraft(request, dependencies);
    };
    return bundle;
}

DraftSinglePublishWorkflowCoordinator::PostRunDependencies
DraftPublishing::postRunDraftSinglePublishWorkflowDependencies(const AsyncJobs::Context& job)
{
    const PublishHop hop(job, this);
    auto bundle = SharedBundles::singleWorkflow<DraftSinglePublishWorkflowCoordinator::PostRunDependencies>(
        hop, SharedBundles::postRunDraft);
    bundle.isPublishable = [hop](const Uuid& rowID) {
        return hop([&](DraftPublishing& self) {
            return hasSucceeded(self.store_.photoLibrary()->rowRunResultsByRowID(), rowID);
        });
    };
    bundle.displayName = [hop](const Uuid& rowID, const ListingEditorSnapshot& snapshot) {
        return hop([&](DraftPublishing& self) { return self.postRunDraftPublishDisplayName(rowID, snapshot); });
    };
    bundle.setFailedState = [hop](const Uuid& rowID, bool failed) {
        hop([&](DraftPublishing& self) {
            self.view_.updateOperationsState([&](DraftOperationsViewState& state) {
                setPublishMembership(state.failedPostRunDraftPublishRowIDs, rowID, failed);
            });
        });
    };
    // No path keeps the log of an earlier publish of the row.
    bundle.setUploadLogPath = [hop](const Uuid& rowID, const std::optional<std::string>& path) {
        if (!path) return;
        hop([&](DraftPublishing& self) {
            self.view_.updateOperationsState([&](DraftOperationsViewState& state) {
                state.postRunUploadLogPathByRowID.insert_or_assign(rowID, *path);
            });
        });
    };
    bundle.executePublish = [hop](const PostRunDraftSinglePublishRequest& request) {
        const auto dependencies = hop(
            [&](DraftPublishing& self) { return self.postRunDraftSinglePublishDependencies(hop.job()); });
        return DraftSinglePublishCoordinator::publishPostRunDraft(request, dependencies);
    };
    return bundle;
}

DraftSinglePublishCoordinator::SavedDependencies DraftPublishing::savedDraftSinglePublishDependencies(
    const AsyncJobs::Context& job)
{
    const PublishHop hop(job, this);
    // The publish itself, its log and its message are the publishing area's.
    auto bundle = store_.publishing()->savedDraftSinglePublishDependencies(job);
    // Any unsaved snapshot, photo or legacy shipping edit, looked at in that order.
    bundle.hasPendingEdits = [hop](const Uuid& id) {
        return hop([&](DraftPublishing& self) {
            const DraftsViewState& drafts = self.view_.draftsState();
            return drafts.savedDraftSnapshotEditsByID.contains(id) || drafts.savedDraftImageEditsByID.contains(id) ||
                   drafts.savedDraftLegacyShippingDetailsEditsByID.contains(id);
        });
    };
    bundle.savePendingEdits = [hop](const Uuid& id, const ListingEditorSnapshot& snapshot,
                                    const std::vector<SavedDraftImage>& images) {
        hop([&](DraftPublishing& self) {
            if (self.workingCopies_.savePendingEditsBeforePublish)
                self.workingCopies_.savePendingEditsBeforePublish(id, snapshot, images);
        });
    };
    return bundle;
}

DraftSinglePublishCoordinator::PostRunDependencies DraftPublishing::postRunDraftSinglePublishDependencies(
    const AsyncJobs::Context& job)
{
    const PublishHop hop(job, this);
    AppStore* store = &store_;
    const AsyncJobs::Context* context = &job;
    auto bundle = store_.publishing()->postRunDraftSinglePublishDependencies(job);
    // Saves the row as a new saved draft (its photos copied on the worker) and answers that draft.
    bundle.prepareDraftForPublish =
        [hop, store, context](const Uuid& rowID,
                              const ListingEditorSnapshot& snapshot) -> std::optional<PreparedPostRunDraftForPublish> {
        struct Before {
            std::set<Uuid> draftIDs;
            std::map<Uuid, TradingShippingDetailsSnapshot> legacyShippingDetailsByRowID;
        };
        const Before before = hop([&](DraftPublishing& self) {
            Before taken;
            for (const SavedListingDraft& draft : self.store_.drafts()->savedDrafts()) taken.draftIDs.insert(draft.id);
            taken.legacyShippingDetailsByRowID = DraftWorkflowRules::entriesForIDs(
                self.view_.draftsState().savedDraftLegacyShippingDetailsEditsByID, {rowID});
            return taken;
        });
        std::map<Uuid, ListingEditorSnapshot> snapshotsByRowID;
        snapshotsByRowID.emplace(rowID, snapshot);
        const std::vector<Uuid> saved = store->drafts()->saveRowsAsDrafts(*context, {rowID}, snapshotsByRowID,
                                                                          before.legacyShippingDetailsByRowID);
        if (std::find(saved.begin(), saved.end(), rowID) == saved.end()) return std::nullopt;
        return hop([&](DraftPublishing& self) { return self.newSavedDraftOfRow(rowID, before.draftIDs); });
    };
    bundle.lastRunLogPath = [hop] {
        return hop([](DraftPublishing& self) { return self.store_.runs()->lastRunLogFilePath(); });
    };
    // Why the draft's save failed, as it told it.
    bundle.currentLastErrorMessage = [hop] {
        return hop([](DraftPublishing& self) { return self.store_.newestLastErrorMessage(MessageSource::draftSave); });
    };
    bundle.removeRowsAfterDraftSave = [hop](const std::vector<Uuid>& rowIDs) {
        hop([&](DraftPublishing& self) {
            self.store_.drafts()->removeRowsAfterDraftSave(rowIDs);
            self.view_.updateDraftsState([&](DraftsViewState& state) {
                for (const Uuid& rowID : rowIDs) state.savedDraftLegacyShippingDetailsEditsByID.erase(rowID);
            });
        });
    };
    bundle.deletePreparedDraft = [hop](const Uuid& draftID) {
        hop([&](DraftPublishing& self) { self.store_.drafts()->deleteSavedDrafts({draftID}); });
    };
    return bundle;
}

} // namespace quendral
