/*
 * Connects the publish coordinators, which know nothing of the window, to the view state, the
 * store and the drafts' working copies. A confirmation context is built on the UI thread; starting
 * it launches a job whose worker runs the execution coordinator, then the single publish workflow,
 * then the publish itself. Each of these layers gets a set of callbacks built here, and those that
 * touch view state or working copies hop back to the UI thread. At most one publish task is
 * current, told apart by its id. The same class also reveals an operation's screen and ends the
 * category change overlay.
 */
#include "QuendralMornex/DraftEditing/DraftPublishWiring.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <utility>
#include <variant>
#include <vector>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftEditing/DraftWorkingCopies.h"
#include "QuendralMornex/DraftEditing/SavedDraftAutosave.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategorySelectionCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftImageWorkspaceCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishConfirmationCoordinator.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationRevealCoordinator.h"

namespace quendral {

namespace {

constexpr const char* savedDraftPublishOverlayTitle = "Publishing to eBay";
constexpr const char* savedDraftPublishProgressLabel = "Uploading draft...";
// Shown as the bulk publish status when no ticked id matches a stored draft.
constexpr const char* noDraftSelectedForBulkPublishMessage = "Select at least one draft.";

/// The trimmed title, else the trimmed fallback, else "this draft".
std::string publishDisplayName(std::string_view preferredTitle, std::string_view fallback)
{
    // The first candidate with text left after trimming wins. A title of three spaces with the
    // fallback " Desk lamp " gives "Desk lamp"; two blank candidates fall through to the fixed
    // text.
    for (const std::string_view candidate : {preferredTitle, fallback}) {
        std::string trimmed = text::trimmed(candidate);
        if (!trimmed.empty()) return trimmed;
    }
    return "this draft";
}

/// Runs `work` on the UI thread while the wiring lives; a wiring that is gone
/// ends the job as cancelled.
template <class Work>
auto onUiThreadWhileAlive(const AsyncJobs::Context& job, const QPointer<DraftPublishWiring>& wiring, Work&& work)
{
    // The wiring is tested inside the hop, not before it, because it could be destroyed while the
    // work waits for its turn on the UI thread. The work's result is returned to the worker, so
    // the worker waits here and the objects captured by reference stay alive meanwhile.
    return job.onUiThread([&] {
        if (!wiring) throw CancellationError();
        return work(*wiring);
    });
}

} // namespace

// All four collaborators are kept as references, so they have to outlive the wiring.
DraftPublishWiring::DraftPublishWiring(MainViewState& viewState, AppStore& store, DraftWorkingCopies& workingCopies,
                                       SavedDraftAutosave& autosave, QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store), workingCopies_(workingCopies), autosave_(autosave)
{
}

// --- Names ---------------------------------------------------------------------------------------

std::string DraftPublishWiring::savedDraftPublishDisplayName(const Uuid& draftID,
                                                             const ListingEditorSnapshot& snapshot) const
{
    // The draft may be gone from the store, in which case the title alone decides and a blank one
    // ends as "this draft". The view into the stored item name is used up within this call, so the
    // stored draft need not outlive it.
    const SavedListingDraft* stored = workingCopies_.storedSavedDraft(draftID);
    return publishDisplayName(snapshot.title, stored ? std::string_view(stored->identifiedItem) : std::string_view());
}

std::string DraftPublishWiring::postRunDraftPublishDisplayName(const Uuid& rowID,
                                                               const ListingEditorSnapshot& snapshot) const
{
    // The run's result for the row plays the part that the stored draft plays for a saved draft. A
    // row without a result gives an empty fallback.
    const auto& results = store_.photoLibrary()->rowRunResultsByRowID();
    const auto result = results.find(rowID);
    return publishDisplayName(snapshot.title, result != results.end() ? std::string_view(result->second.identifiedItem)
                                                                      : std::string_view());
}

// --- Confirmations and pickers ---------------------------------------------------------------------

DraftPublishConfirmationCoordinator::SavedDependencies DraftPublishWiring::savedDraftPublishConfirmationDependencies()
{
    // These callbacks hold a bare this and read view state directly, without a hop. They are meant
    // for the two confirmation methods below, which use them within one call on the UI thread; do
    // not hand them to a job or keep them longer than the wiring.
    return {
        .isBusy = [this](const Uuid& id) { return viewState_.operationsState().uploadingSavedDraftIDs.contains(id); },
        .liveState = [this](const Uuid& id) -> std::optional<SavedDraftBulkPublishLiveState> {
            const SavedListingDraft* stored = workingCopies_.storedSavedDraft(id);
            // An id without a stored draft has no live state, which is reported as an empty
            // optional rather than as a blank draft.
            if (!stored) return std::nullopt;
            ListingEditorSnapshot snapshot = workingCopies_.savedDraftSnapshot(id, stored->editorSnapshot);
            // The name must be computed before the return statement, which moves the snapshot,
            // title included, into the result.
            std::string name = savedDraftPublishDisplayName(id, snapshot);
            return SavedDraftBulkPublishLiveState{.draftID = id,
                                                  .snapshot = std::move(snapshot),
                                                  .images = workingCopies_.savedDraftImages(*stored),
                                                  .displayName = std::move(name)};
        },
        .savedDraftListingReadiness =
            [this](const Uuid& id, const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>& images) {
                const SavedListingDraft* stored = workingCopies_.storedSavedDraft(id);
                const auto& edits = viewState_.draftsState().savedDraftLegacyShippingDetailsEditsByID;
                const auto edit = edits.find(id);
                // An edit made in this session wins over the stored shipping details. With no edit
                // the stored value is used, and with no stored draft either there are none.
                const std::optional<TradingShippingDetailsSnapshot> legacy =
                    edit != edits.end() ? std::optional(edit->second)
                                        : (stored ? stored->legacyShippingDetails : std::nullopt);
                const DraftReadinessEvaluator::Dependencies dependencies = store_.draftReadinessEvaluatorDependencies();
                // Readiness is judged on the snapshot and images passed in, not on a fresh read,
                // so the verdict belongs to exactly the state the caller holds. Only the legacy
                // shipping details and the environment are looked up here.
                return store_.sellerMarketplaceListingReadiness(
                    {.snapshot = snapshot,
                     .images = images,
                     .legacyShippingDetails = legacy,
                     .legacyTradingValidationMode = LegacyTradingValidationMode::fullDraft,
                     .environment = store_.profile().effectiveEbayEnvironment()},
                    dependencies);
            },
    };
}

void DraftPublishWiring::presentSavedDraftPublishConfirmation(const Uuid& draftID)
{
    // A single draft goes through the same call as a bulk publish, as a list of one; the scope is
    // what tells the two apart.
    const auto context = DraftPublishConfirmationCoordinator::savedDraftConfirmationContext(
        {.draftIDs = {draftID}, .scope = DraftPublishConfirmationScope::savedDraft(draftID)},
        savedDraftPublishConfirmationDependencies());
    // Also when no context came back: a stale confirmation must not stay open.
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftPublishConfirmationContext = context; });
}

void DraftPublishWiring::presentSavedDraftBulkPublishConfirmation()
{
    const std::set<Uuid>& ticked = viewState_.draftsState().selectedSavedDraftIDsForBulkEditing;
    std::vector<Uuid> ids;
    // Walking the stored drafts rather than the ticked set gives the ids in the store's order and
    // drops ticks whose draft no longer exists. With B, A stored in that order and A, B, X ticked,
    // the result is B, A.
    for (const SavedListingDraft& draft : store_.drafts()->savedDrafts()) {
        if (ticked.contains(draft.id)) ids.push_back(draft.id);
    }
    // This covers both no ticks at all and ticks that match no stored draft. Only the status
    // message is set; no confirmation is built from an empty list.
    if (ids.empty()) {
        viewState_.updateOperationsState([](DraftOperationsViewState& state) {
            state.savedDraftBulkPublishStatusMessage = noDraftSelectedForBulkPublishMessage;
        });
        return;
    }
    const auto context = DraftPublishConfirmationCoordinator::savedDraftConfirmationContext(
        {.draftIDs = ids, .scope = DraftPublishConfirmationScope::savedDraftBulk(ids)},
        savedDraftPublishConfirmationDependencies());
    // The context is assigned even when it is empty, as for a single draft.
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftPublishConfirmationContext = context; });
}

void DraftPublishWiring::presentSavedDraftCategoryPicker(const SavedListingDraft& draft,
                                                         const ListingEditorSnapshot& snapshot)
{
    // The leaf categories come from the hierarchy file that the store names for its category
    // storage, with no override passed. The list is shared with the coordinator, not built again
    // for each picker.
    const auto leaves = store_.ebayAccount()->leafCategoryFile(store_.ebayCategoryStorageURLs(std::nullopt).hierarchy);
    const SharedCategoryList allCategories = leaves->categories();
    // The dependencies come from a hook that may be unset; then default-constructed ones are used,
    // so calling an empty function is avoided.
    const auto picked = DraftCategorySelectionCoordinator::pickerContext(
        {.draftID = draft.id,
         .identifiedItem = draft.identifiedItem,
         .runResult = draft.runResult,
         .snapshot = snapshot,
         .allCategories = allCategories},
        draftCategorySelectionDependencies_ ? draftCategorySelectionDependencies_()
                                            : DraftCategorySelectionCoordinator::Dependencies{});
    // An error goes to the store's message and no picker context is written, so a failed attempt
    // opens nothing.
    if (const auto* error = std::get_if<DraftCategorySelectionCoordinator::PickerError>(&picked)) {
        store_.setLastErrorMessage(error->message);
        return;
    }
    // The error case has already returned, so the variant is read as a picker context here;
    // std::get would throw on the other alternative.
    viewState_.updateOperationsState([&](DraftOperationsViewState& state) {
        state.draftCategoryPickerContext = std::get<DraftCategoryPickerContext>(picked);
    });
}

// --- The publish task ----------------------------------------------------------------------------

void DraftPublishWiring::startDraftPublishTask(const DraftPublishConfirmationContext& context)
{
    // Starting a publish cancels the one under way instead of queueing behind it. The old job may
    // still be unwinding when the new one starts, which is why the finish handler compares ids.
    if (const auto& running = viewState_.operationsState().draftPublishTask) running->cancel();
    // The id is made before the job starts because both end callbacks must carry it, while the
    // handle can be built only once start has returned the token.
    const Uuid taskID = Uuid::random();
    QPointer<DraftPublishWiring> self(this);
    // The confirmation closes and an earlier stop request is cleared, so the new task does not
    // begin as already being stopped. The job copies the context after this step, so the argument
    // has to be independent of the confirmation context reset here.
    viewState_.updateOperationsState([](DraftOperationsViewState& state) {
        state.draftPublishConfirmationContext.reset();
        state.draftPublishCancellationRequested = false;
    });
    const CancellationToken token = store_.jobs().start(
        [self, context](AsyncJobs::Context& job) {
            // The worker may not read the wiring itself, so it fetches its callbacks through a
            // hop. If the wiring is already gone, the hop throws and nothing is published.
            const auto dependencies = onUiThreadWhileAlive(job, self, [&job](DraftPublishWiring& wiring) {
                return wiring.draftPublishExecutionDependencies(job);
            });
            // Runs on the worker, outside any hop, so a long upload does not hold up the UI
            // thread. The callbacks refer to the job by pointer, which holds because this call
            // finishes before the job's function returns.
            DraftPublishExecutionCoordinator::execute(context, dependencies);
        },
        [self, taskID] {
            if (self) self->finishDraftPublishTask(taskID);
        },
        [self, taskID](std::exception_ptr) {
            // A job that throws clears the task just as a normal return does, otherwise the view
            // would go on showing a publish in progress. The exception itself is not passed on
            // from here.
            if (self) self->finishDraftPublishTask(taskID);
        });
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftPublishTask = ViewTaskHandle(token, taskID); });
}

void DraftPublishWiring::finishDraftPublishTask(const Uuid& taskID)
{
    // A task that a newer one replaced leaves the newer one's state alone.
    const auto& task = viewState_.operationsState().draftPublishTask;
    // If task A was replaced by B, A's late end finds B's id and returns, so B keeps its handle
    // and its stop flag, and no finished signal is sent for A. When no handle is stored there is
    // nothing to protect and the cleanup runs.
    if (task && task->id != taskID) return;
    viewState_.updateOperationsState([](DraftOperationsViewState& state) {
        state.draftPublishTask.reset();
        state.draftPublishCancellationRequested = false;
    });
    emit draftPublishTaskFinished();
}

DraftPublishOverlayCoordinator::Dependencies DraftPublishWiring::draftPublishOverlayDependencies()
{
    // The callbacks hold the store rather than the wiring. They do not hop, so they must be called
    // on the UI thread; the overlay callbacks further down do so by calling the overlay
    // coordinator inside a hop.
    AppStore* store = &store_;
    return {
        .beginOperation =
            [store](const DraftPublishOverlayCoordinator::BeginOperationRequest& request) {
                // The lock list is copied, changed by the coordinator and set back whole, so the
                // store sees one finished change rather than a half-edited list. Copy and
                // write-back belong in the same UI turn, or a change made in between would be
                // overwritten.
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
                // The new lock's id goes back to the overlay coordinator, since the update and
                // finish requests below name their operation by it.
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
                // Finishing passes a final status to the lock coordinator instead of erasing the
                // entry here; what remains in the list is the coordinator's decision.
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

DraftPublishExecutionCoordinator::Dependencies DraftPublishWiring::draftPublishExecutionDependencies(
    const AsyncJobs::Context& job)
{
    // The wiring is held weakly because it can go while the job runs. The job's context is a plain
    // pointer, so this set of callbacks is valid only as long as the job it was built for.
    const QPointer<DraftPublishWiring> self(this);
    const AsyncJobs::Context* context = &job;
    return {
        .savedDraftLiveState = [self, context](const Uuid& id) -> std::optional<SavedDraftSinglePublishLiveState> {
            return onUiThreadWhileAlive(
                *context, self, [&id](DraftPublishWiring& wiring) -> std::optional<SavedDraftSinglePublishLiveState> {
                    // The draft is looked up again at publish time, since it may have been deleted
                    // or edited after the confirmation was shown. The pointer to the stored draft
                    // is used only within this hop; what the worker receives is a result that owns
                    // its data.
                    const SavedListingDraft* stored = wiring.workingCopies_.storedSavedDraft(id);
                    if (!stored) return std::nullopt;
                    ListingEditorSnapshot snapshot = wiring.workingCopies_.savedDraftSnapshot(id,
                                                                                              stored->editorSnapshot);
                    std::string name = wiring.savedDraftPublishDisplayName(id, snapshot);
                    return SavedDraftSinglePublishLiveState{.snapshot = std::move(snapshot),
                                                            .images = wiring.workingCopies_.savedDraftImages(*stored),
                                                            .displayName = std::move(name)};
                });
        },
        // A draft of the last run is published through the draft queue's wiring.
        .postRunSnapshotForPublish = [](const Uuid&) -> std::optional<ListingEditorSnapshot> { return std::nullopt; },
        .uploadSavedDraft =
            [self, context](const Uuid& id, const ListingEditorSnapshot& snapshot,
                            const std::vector<SavedDraftImage>& images) {
                // Only the building of the next layer's callbacks happens on the UI thread. The
                // workflow below runs on the worker and hops for each piece of state it needs;
                // running it inside this hop would block the window for the whole upload.
                const auto dependencies = onUiThreadWhileAlive(*context, self, [context](DraftPublishWiring& wiring) {
                    return wiring.savedDraftSinglePublishWorkflowDependencies(*context);
                });
                // The snapshot and images given here are fallbacks: the workflow can ask for the
                // live state through its own callback and gets these where no working copy exists.
                return DraftSinglePublishWorkflowCoordinator::publishSavedDraft({.draftID = id,
                                                                                 .fallbackSnapshot = snapshot,
                                                                                 .fallbackImages = images,
                                                                                 .presentFailureAlert = true,
                                                                                 .manageOverlay = true},
                                                                                dependencies);
            },
        .uploadPostRunDraft = [](const Uuid&,
                                 const ListingEditorSnapshot&) { return DraftPublishOutcome::notStarted(); },
        .publishSavedDrafts = [](const std::vector<Uuid>&) {},
        .publishPostRunDrafts = [](const std::vector<Uuid>&) {},
    };
}

DraftSinglePublishWorkflowCoordinator::SavedDependencies
DraftPublishWiring::savedDraftSinglePublishWorkflowDependencies(const AsyncJobs::Context& job)
{
    const QPointer<DraftPublishWiring> self(this);
    const AsyncJobs::Context* context = &job;
    // Each callback keeps its own copy of this helper, and with it the weak pointer and the job's
    // context, so the callbacks stay usable after this method has returned.
    const auto hop = [self, context](auto work) { return onUiThreadWhileAlive(*context, self, std::move(work)); };
    return {
        .markBusyIfIdle =
            [hop](const Uuid& id) {
                return hop([&id](DraftPublishWiring& wiring) {
                    // Test and insert happen in one hop, so nothing else on the UI thread can mark
                    // the draft between them. The first caller gets true and a second one for the
                    // same draft gets false until the id is erased again.
                    if (wiring.viewState_.operationsState().uploadingSavedDraftIDs.contains(id)) return false;
                    wiring.viewState_.updateOperationsState(
                        [&](DraftOperationsViewState& state) { state.uploadingSavedDraftIDs.insert(id); });
                    return true;
                });
            },
        .liveState =
            [hop](const Uuid& id, const ListingEditorSnapshot& fallbackSnapshot,
                  const std::vector<SavedDraftImage>& fallbackImages) {
                return hop([&](DraftPublishWiring& wiring) {
                    // Unlike the execution layer's live state, this one does not give up when the
                    // stored draft is missing: the caller's snapshot and images stand in as
                    // fallbacks.
                    ListingEditorSnapshot snapshot = wiring.workingCopies_.savedDraftSnapshot(id, fallbackSnapshot);
                    std::vector<SavedDraftImage> images = SavedDraftImageWorkspaceCoordinator::workingImages(
                        {.draftID = id, .fallbackImages = fallbackImages},
                        wiring.workingCopies_.savedDraftImageWorkspaceState(),
                        wiring.workingCopies_.savedDraftImageWorkspaceDependencies());
                    // Computed while the snapshot still holds its title; the return statement
                    // below moves it away.
                    std::string name = wiring.savedDraftPublishDisplayName(id, snapshot);
                    return SavedDraftSinglePublishLiveState{
                        .snapshot = std::move(snapshot), .images = std::move(images), .displayName = std::move(name)};
                });
            },
        .setBusy =
            [hop](const Uuid& id, bool busy) {
                hop([&](DraftPublishWiring& wiring) {
                    wiring.viewState_.updateOperationsState([&](DraftOperationsViewState& state) {
                        // The ids form a set, so marking a busy draft again or clearing an idle
                        // one changes nothing. Clearing is what lets markBusyIfIdle accept the
                        // draft once more.
                        if (busy) {
                            state.uploadingSavedDraftIDs.insert(id);
                        } else {
                            state.uploadingSavedDraftIDs.erase(id);
                        }
                    });
                });
            },
        .setUploadStatus =
            [hop](const Uuid& id, const std::string& status) {
                hop([&](DraftPublishWiring& wiring) {
                    wiring.viewState_.updateOperationsState([&](DraftOperationsViewState& state) {
                        // Keeps one status per draft: a new text replaces the last one, while
                        // other drafts' statuses stay.
                        state.draftUploadStatusByDraftID.insert_or_assign(id, status);
                    });
                });
            },
        .beginOverlay =
            [hop](const Uuid& id, const std::string& displayName) {
                hop([&](DraftPublishWiring& wiring) {
                    // The coordinator receives the current overlay state, registers the operation
                    // through the callbacks and returns the next state. For a draft named "Desk
                    // lamp" the detail reads "Uploading Desk lamp. Editing is paused until the
                    // publish finishes."
                    const DraftPublishOverlayState next = DraftPublishOverlayCoordinator::begin(
                        {.title = savedDraftPublishOverlayTitle,
                         .detail = "Uploading " + displayName + ". Editing is paused until the publish finishes.",
                         .scope = DraftPublishOverlayScope::savedDraftSingle,
                         .state = wiring.viewState_.operationsState().publishOverlayState(),
                         .relatedEntityID = id,
                         .progressLabel = std::string(savedDraftPublishProgressLabel),
                         .logPath = std::nullopt},
                        wiring.draftPublishOverlayDependencies());
                    // Applied in the same hop that read the old state, so no other UI work can
                    // change the overlay between reading and writing.
                    wiring.viewState_.updateOperationsState(
                        [&](DraftOperationsViewState& state) { state.applyPublishOverlayState(next); });
                });
            },
        .endOverlay =
            [hop](const Uuid& id, const AppOperationStatus& status, const std::string& detail,
                  const std::optional<std::string>& logPath) {
                hop([&](DraftPublishWiring& wiring) {
                    // Starts from the overlay state that beginOverlay stored, so a begin has to
                    // come first for there to be an operation to finish. The status, detail and
                    // log path are those of the publish's outcome.
                    const DraftPublishOverlayState next = DraftPublishOverlayCoordinator::end(
                        {.state = wiring.viewState_.operationsState().publishOverlayState(),
                         .status = status,
                         .detail = detail,
                         .relatedEntityID = id,
                         .logPath = logPath,
                         .progressLabel = std::nullopt},
                        wiring.draftPublishOverlayDependencies());
                    wiring.viewState_.updateOperationsState(
                        [&](DraftOperationsViewState& state) { state.applyPublishOverlayState(next); });
                });
            },
        .executePublish =
            [hop, self, context](const SavedDraftSinglePublishRequest& request) {
                // The innermost set of callbacks is fetched in the same way: built in a hop, then
                // used on the worker by the call below.
                const auto dependencies = hop([context](DraftPublishWiring& wiring) {
                    return wiring.savedDraftSinglePublishDependencies(*context);
                });
                return DraftSinglePublishCoordinator::publishSavedDraft(request, dependencies);
            },
    };
}

DraftSinglePublishCoordinator::SavedDependencies DraftPublishWiring::savedDraftSinglePublishDependencies(
    const AsyncJobs::Context& job)
{
    const QPointer<DraftPublishWiring> self(this);
    const AsyncJobs::Context* context = &job;
    // Taken while on the UI thread, so that the publish callback can reach the store from the
    // worker without going through the wiring. The store therefore has to outlive the job.
    AppStore* store = &store_;
    const auto hop = [self, context](auto work) { return onUiThreadWhileAlive(*context, self, std::move(work)); };
    return {
        .hasPendingEdits =
            [hop](const Uuid& id) {
                return hop(
                    [&](DraftPublishWiring& wiring) { return wiring.workingCopies_.hasPendingSavedDraftChanges(id); });
            },
        .savePendingEdits =
            [hop](const Uuid& id, const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>& images) {
                hop([&](DraftPublishWiring& wiring) {
                    // Saves the very snapshot and images that the publish was given, not a new
                    // read of the working copies. The origin marks the save as part of a publish.
                    wiring.autosave_.saveSavedDraftEdits(id, snapshot, images,
                                                         SavedDraftSaveOrigin::publishPreparation);
                });
            },
        // On the worker: the store hops for its own state, and the job's token is the seller's Stop.
        .publishSavedDraftToEbay =
            [store, context](const Uuid& id, const ListingEditorSnapshot& snapshot,
                             const std::vector<SavedDraftImage>& images) {
                // Because the token belongs to the job, cancelling the task, also when a newer
                // publish replaces it, reaches an upload that is already running.
                return store->publishSavedDraftToEbay(
                    *context, {.draftID = id, .snapshot = snapshot, .images = images, .stop = context->token()});
            },
        .latestUploadLogPath =
            [hop](const Uuid& id) {
                return hop([&](DraftPublishWiring& wiring) -> std::optional<std::string> {
                    // The map belongs to the store, so it is searched inside the hop and the path
                    // leaves as a copy. A draft with no logged upload gives an empty optional.
                    const auto& paths = wiring.store_.drafts()->latestDraftUploadLogPathByDraftID();
                    const auto found = paths.find(id);
                    if (found == paths.end()) return std::nullopt;
                    return found->second;
                });
            },
        .setLastErrorMessage =
            [hop](const std::optional<std::string>& message) {
                hop([&](DraftPublishWiring& wiring) { wiring.store_.setLastErrorMessage(message); });
            },
    };
}

// --- The activity centre and the category change -----------------------------------------------------

void DraftPublishWiring::revealOperation(const AppOperationLock& lock)
{
    // The preset of the run being worked on after its end takes precedence; the active run
    // configuration's preset is used only when there is none.
    const RunPresetID preset = viewState_.draftsState().postRunWorkflowPresetID.value_or(
        store_.runs()->activeRunConfiguration().presetID);
    const AppOperationRevealTarget target = AppOperationRevealCoordinator::target(lock, preset);
    // The activity centre closes in every case, while the other fields change only where the
    // target names something. A target with just a draft id leaves the screen mode and the
    // expanded row as they are.
    viewState_.updateShellState([&](ShellViewState& state) {
        state.showingActivityCenter = false;
        if (target.mainScreenMode) state.mainScreenMode = *target.mainScreenMode;
        if (target.expandedRunRowID) state.expandedRunRowID = target.expandedRunRowID;
        if (target.showsEbayAccountDataSheet) state.showingEbayAccountDataSheet = true;
    });
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        if (target.selectedSavedDraftID) state.selectedSavedDraftID = target.selectedSavedDraftID;
        // Revealing a run row also turns off the collapse mode, in step with the row expanded in
        // the shell state above.
        if (target.expandedRunRowID) state.isPostRunCollapseMode = false;
    });
}

void DraftPublishWiring::endDraftCategoryChangeOverlay(const Uuid& targetID, const AppOperationStatus& status,
                                                       const std::optional<std::string>& detail)
{
    const DraftOperationsViewState& operations = viewState_.operationsState();
    // An end that arrives for another draft is ignored. If the overlay now belongs to draft B, a
    // late end for draft A must not finish B's operation or close its overlay.
    if (!operations.draftCategoryChangeOverlayContext ||
        operations.draftCategoryChangeOverlayContext->targetID != targetID) {
        return;
    }
    // The overlay can be open without a recorded operation. Then there is no lock to finish, but
    // the overlay is still closed below.
    if (const auto operationID = operations.activeDraftCategoryChangeOperationID) {
        std::vector<AppOperationLock> locks = store_.operationLocks();
        AppOperationLockCoordinator::finishOperation(locks,
                                                     {.operationID = *operationID,
                                                      .status = status,
                                                      .detail = detail,
                                                      .progressLabel = std::nullopt,
                                                      .relatedEntityID = targetID,
                                                      .logPath = std::nullopt},
                                                     store_.now());
        store_.setOperationLocks(std::move(locks));
    }
    // Cleared last, because the operation id is read from this state above, and both fields
    // together, so that no id stays behind without its overlay.
    viewState_.updateOperationsState([](DraftOperationsViewState& state) {
        state.activeDraftCategoryChangeOperationID.reset();
        state.draftCategoryChangeOverlayContext.reset();
    });
}

} // namespace quendral
