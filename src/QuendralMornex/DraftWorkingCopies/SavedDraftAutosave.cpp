#include "QuendralMornex/DraftWorkingCopies/SavedDraftAutosave.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>

#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditStatusCoordinator.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftImageWorkspaceCoordinator.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace quendral {

namespace {

QColor autosaveBadgeTintColor(SavedDraftStatusTint tint)
{
    switch (tint) {
    case SavedDraftStatusTint::accent: return AppPalette::accent();
    case SavedDraftStatusTint::danger: return AppPalette::danger();
    case SavedDraftStatusTint::success: return AppPalette::success();
    case SavedDraftStatusTint::mutedInk: break;
    }
    return AppPalette::mutedInk();
}

template <class Map>
void addAutosaveDraftIDs(std::set<Uuid>& ids, const Map& map)
{
    for (const auto& entry : map) ids.insert(entry.first);
}

/// The ids of every draft with an entry in any of the maps.
template <class... Maps>
std::set<Uuid> autosaveDraftIDsIn(const Maps&... maps)
{
    std::set<Uuid> ids;
    (addAutosaveDraftIDs(ids, maps), ...);
    return ids;
}

} // namespace

SavedDraftAutosave::SavedDraftAutosave(MainViewState& viewState, AppStore& store, DraftWorkingCopies& workingCopies,
                                       QObject* parent)
    : QObject(parent),
      viewState_(viewState),
      store_(store),
      workingCopies_(workingCopies),
      timers_(std::make_shared<QtSavedDraftAutosaveTimerSource>())
{
    workingCopies_.setAutosaveQueue([this](const Uuid& draftID) { queueSavedDraftAutosave(draftID); });
    // The last moments while the edits and their drafts are still where they were made.
    connect(&viewState_, &MainViewState::aboutToRestoreFreshState, this,
            &SavedDraftAutosave::savePendingSavedDraftEditsNow);
    connect(&store_, &AppStore::aboutToSwitchSellerWorkspace, this, &SavedDraftAutosave::savePendingSavedDraftEditsNow);
}

SavedDraftAutosave::~SavedDraftAutosave() = default;

void SavedDraftAutosave::setTimerSource(std::shared_ptr<SavedDraftAutosaveTimerSource> timers)
{
    timers_ = std::move(timers);
}

// --- The coordinator's state over the view's maps ---------------------------------------

SavedDraftAutosaveCoordinatorState SavedDraftAutosave::coordinatorState() const
{
    const DraftsViewState& state = viewState_.draftsState();
    return {.taskTokensByDraftID = state.savedDraftAutosaveTaskTokensByID,
            .phaseByDraftID = state.savedDraftAutosavePhaseByID};
}

void SavedDraftAutosave::applyCoordinatorState(const SavedDraftAutosaveCoordinatorState& next)
{
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.savedDraftAutosaveTaskTokensByID = next.taskTokensByDraftID;
        state.savedDraftAutosavePhaseByID = next.phaseByDraftID;
    });
}

SavedDraftAutosaveCoordinator::DraftCondition SavedDraftAutosave::draftCondition(const Uuid& draftID) const
{
    const SavedListingDraft* stored = workingCopies_.storedSavedDraft(draftID);
    return {.draftExists = stored != nullptr,
            .hasPendingChanges = stored && workingCopies_.hasPendingSavedDraftChanges(*stored)};
}

// --- Scheduling ------------------------------------------------------------------------------

void SavedDraftAutosave::queueSavedDraftAutosave(const Uuid& draftID)
{
    const auto result = SavedDraftAutosaveCoordinator::schedule(draftID, draftCondition(draftID), coordinatorState());
    // Every edit restarts the wait.
    cancelSavedDraftAutosaveTask(draftID);
    applyCoordinatorState(result.nextState);
    if (!result.nextTaskToken) return;

    const Uuid token = *result.nextTaskToken;
    QPointer<SavedDraftAutosave> self(this);
    timers_->start(draftID, std::chrono::milliseconds(SavedDraftAutosaveCoordinator::autosaveDelayMilliseconds),
                   [self, draftID, token] {
                       if (self) self->timerFired(draftID, token);
                   });
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.savedDraftAutosaveTasksByID.insert_or_assign(draftID, ViewTaskHandle(CancellationToken(), token));
    });
}

void SavedDraftAutosave::timerFired(const Uuid& draftID, const Uuid& taskToken)
{
    const auto prepared = SavedDraftAutosaveCoordinator::prepareExecution(draftID, taskToken, draftCondition(draftID),
                                                                          coordinatorState());
    applyCoordinatorState(prepared.nextState);
    using Action = SavedDraftAutosaveExecutionPreparationResult::Action;
    switch (prepared.action) {
    case Action::ignore: return;
    case Action::cancel: cancelSavedDraftAutosaveTask(draftID); return;
    case Action::save: break;
    }
    const SavedListingDraft* stored = workingCopies_.storedSavedDraft(draftID);
    if (!stored) {
        cancelSavedDraftAutosaveTask(draftID);
        return;
    }
    const SavedListingDraft draft = *stored;
    saveSavedDraftEdits(draftID, draft.editorSnapshot, draft.images, SavedDraftSaveOrigin::autosave);
}

void SavedDraftAutosave::cancelSavedDraftAutosaveTask(const Uuid& draftID)
{
    timers_->stop(draftID);
    if (!viewState_.draftsState().savedDraftAutosaveTasksByID.contains(draftID)) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) { state.savedDraftAutosaveTasksByID.erase(draftID); });
}

void SavedDraftAutosave::cancelSavedDraftAutosave(const Uuid& draftID,
                                                  SavedDraftAutosaveCoordinator::PhaseOnCancel phase)
{
    cancelSavedDraftAutosaveTask(draftID);
    applyCoordinatorState(SavedDraftAutosaveCoordinator::cancel(draftID, phase, coordinatorState()));
}

void SavedDraftAutosave::cancelAllSavedDraftAutosaves()
{
    const DraftsViewState& state = viewState_.draftsState();
    const std::set<Uuid> ids = autosaveDraftIDsIn(
        state.savedDraftAutosaveTasksByID, state.savedDraftAutosaveTaskTokensByID, state.savedDraftAutosavePhaseByID);
    for (const Uuid& id : ids) cancelSavedDraftAutosave(id, SavedDraftAutosaveCoordinator::PhaseOnCancel::clear);
}

// --- Saving ------------------------------------------------------------------------------------

SavedDraftEditPersistenceCoordinator::Dependencies SavedDraftAutosave::savedDraftEditPersistenceDependencies(
    SavedDraftSaveOrigin origin)
{
    DraftWorkingCopies* copies = &workingCopies_;
    AppStore* store = &store_;
    MainViewState* viewState = &viewState_;
    QPointer<SavedDraftAutosave> self(this);
    return {
        .persistedSnapshot =
            [copies](const Uuid& id, const ListingEditorSnapshot& fallback) {
                return copies->persistedSavedDraftSnapshot(id, fallback);
            },
        .workingSnapshot =
            [copies](const Uuid& id, const ListingEditorSnapshot& fallback) {
                return copies->savedDraftSnapshot(id, fallback);
            },
        .workingImages =
            [copies, viewState](const Uuid& id, const std::vector<SavedDraftImage>& fallback) {
                const auto& edits = viewState->draftsState().savedDraftImageEditsByID;
                if (const auto edit = edits.find(id); edit != edits.end()) return edit->second;
                if (const SavedListingDraft* stored = copies->storedSavedDraft(id)) return stored->images;
                return fallback;
            },
        .persistedImages =
            [copies](const Uuid& id, const std::vector<SavedDraftImage>& fallback) {
                const SavedListingDraft* stored = copies->storedSavedDraft(id);
                return stored ? stored->images : fallback;
            },
        .persistedLegacyShippingDetails =
            [copies](const Uuid& id, const std::optional<TradingShippingDetailsSnapshot>& fallback) {
                const SavedListingDraft* stored = copies->storedSavedDraft(id);
                return stored && stored->legacyShippingDetails ? stored->legacyShippingDetails : fallback;
            },
        .workingLegacyShippingDetails =
            [copies, viewState](const Uuid& id, const std::optional<TradingShippingDetailsSnapshot>& fallback)
            -> std::optional<TradingShippingDetailsSnapshot> {
            const auto& edits = viewState->draftsState().savedDraftLegacyShippingDetailsEditsByID;
            if (const auto edit = edits.find(id); edit != edits.end()) return edit->second;
            const SavedListingDraft* stored = copies->storedSavedDraft(id);
            return stored && stored->legacyShippingDetails ? stored->legacyShippingDetails : fallback;
        },
        .updateSavedDraft =
            [store, self, origin](const Uuid& id, const ListingEditorSnapshot& snapshot,
                                  const std::vector<SavedDraftImage>& images,
                                  const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails) {
                // The store answers at once; the write's end, on disk or
                // failed, comes back through here.
                auto answered = std::make_shared<bool>(false);
                const std::uint64_t ticket = self ? ++self->lastWriteTicket_ : 0;
                UnwrittenEdits unwritten{.draftID = id,
                                         .origin = origin,
                                         .snapshot = snapshot,
                                         .images = images,
                                         .legacyShippingDetails = legacyShippingDetails};
                const SavedDraftUpdateResult result = store->drafts()->updateSavedDraft(
                    {.draftID = id,
                     .snapshot = snapshot,
                     .images = images,
                     .legacyShippingDetails = legacyShippingDetails,
                     .savedAt = store->now()},
                    [self, answered, unwritten, ticket](const SavedDraftUpdateResult& answer) mutable {
                        if (!*answered || !self) return;
                        const bool latest = self->writeEnded(unwritten.draftID, ticket);
                        if (answer.isStored()) {
                            if (latest) self->showSaveOnDisk(unwritten.draftID);
                            return;
                        }
                        unwritten.failureMessage = answer.failureMessage;
                        self->restoreUnwrittenEdits(unwritten);
                    });
                *answered = true;
                if (self && result.kind == SavedDraftUpdateResult::Kind::saved)
                    self->writesOnTheirWay_.insert_or_assign(id, ticket);
                return result;
            },
        .savedDraftListingReadiness =
            [store](const Uuid&, const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>& images,
                    const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails) {
                const DraftReadinessEvaluator::Dependencies dependencies = store->draftReadinessEvaluatorDependencies();
                return store->sellerMarketplaceListingReadiness(
                    {.snapshot = snapshot,
                     .images = images,
                     .legacyShippingDetails = legacyShippingDetails,
                     .legacyTradingValidationMode = LegacyTradingValidationMode::fullDraft,
                     .environment = EbayEnvironment::production},
                    dependencies);
            },
    };
}

bool SavedDraftAutosave::saveSavedDraftEdits(const Uuid& draftID, const ListingEditorSnapshot& fallbackSnapshot,
                                             const std::vector<SavedDraftImage>& fallbackImages,
                                             SavedDraftSaveOrigin origin)
{
    if (origin == SavedDraftSaveOrigin::autosave) {
        // The running timer is this save; its token and task go, the phase stays `saving`.
        timers_->stop(draftID);
        viewState_.updateDraftsState([&](DraftsViewState& state) {
            state.savedDraftAutosaveTasksByID.erase(draftID);
            state.savedDraftAutosaveTaskTokensByID.erase(draftID);
        });
    } else {
        cancelSavedDraftAutosave(draftID, SavedDraftAutosaveCoordinator::PhaseOnCancel::clear);
    }

    const SavedListingDraft* stored = workingCopies_.storedSavedDraft(draftID);
    const auto& statuses = viewState_.operationsState().draftUploadStatusByDraftID;
    const auto previousStatus = statuses.find(draftID);
    const std::optional<std::string> statusBefore = previousStatus == statuses.end()
                                                        ? std::nullopt
                                                        : std::optional<std::string>(previousStatus->second);
    const SavedDraftEditPersistenceRequest request{
        .draftID = draftID,
        .fallbackSnapshot = fallbackSnapshot,
        .fallbackImages = fallbackImages,
        .fallbackLegacyShippingDetails = stored ? stored->legacyShippingDetails : std::nullopt,
        .origin = origin};
    const SavedDraftEditPersistenceResult result = SavedDraftEditPersistenceCoordinator::persist(
        request, savedDraftEditPersistenceDependencies(origin));
    const SavedDraftEditSaveApplicationResult application = SavedDraftEditLifecycleCoordinator::applyPersistOutcome(
        {.draftID = draftID, .origin = origin, .outcome = result.outcome}, savedDraftEditLifecycleState());
    applySavedDraftEditLifecycleState(application.nextState);
    if (application.didSave && writesOnTheirWay_.contains(draftID))
        holdBackSavedUntilOnDisk(draftID, origin, statusBefore);
    if (application.shouldClearExpandedDropdown) emit expandedDropdownShouldClose(draftID);
    emit workingCopies_.workingCopyChanged(draftID);
    return application.didSave;
}

void SavedDraftAutosave::holdBackSavedUntilOnDisk(const Uuid& draftID, SavedDraftSaveOrigin origin,
                                                  const std::optional<std::string>& statusBefore)
{
    if (origin == SavedDraftSaveOrigin::autosave) {
        // "Autosaving..." until the disk holds it; an edit meanwhile queues its own autosave.
        viewState_.updateDraftsState([&](DraftsViewState& state) {
            state.savedDraftAutosavePhaseByID.try_emplace(draftID, SavedDraftAutosavePhase::saving());
        });
        return;
    }
    if (origin != SavedDraftSaveOrigin::manual) return;
    // The seller's own save says "Draft saved" only once it is on disk.
    viewState_.updateOperationsState([&](DraftOperationsViewState& state) {
        const auto status = state.draftUploadStatusByDraftID.find(draftID);
        if (status == state.draftUploadStatusByDraftID.end()) return;
        heldSavedStatusByDraftID_.insert_or_assign(draftID, status->second);
        if (statusBefore) {
            status->second = *statusBefore;
        } else {
            state.draftUploadStatusByDraftID.erase(status);
        }
    });
}

bool SavedDraftAutosave::writeEnded(const Uuid& draftID, std::uint64_t ticket)
{
    const auto found = writesOnTheirWay_.find(draftID);
    // A later save of the draft is on its way: its end speaks for both.
    if (found == writesOnTheirWay_.end() || found->second != ticket) return false;
    writesOnTheirWay_.erase(found);
    return true;
}

void SavedDraftAutosave::showSaveOnDisk(const Uuid& draftID)
{
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        const auto phase = state.savedDraftAutosavePhaseByID.find(draftID);
        if (phase != state.savedDraftAutosavePhaseByID.end() &&
            phase->second.kind == SavedDraftAutosavePhase::Kind::saving)
            state.savedDraftAutosavePhaseByID.erase(phase);
    });
    if (const auto held = heldSavedStatusByDraftID_.find(draftID); held != heldSavedStatusByDraftID_.end()) {
        const std::string status = std::move(held->second);
        heldSavedStatusByDraftID_.erase(held);
        viewState_.updateOperationsState(
            [&](DraftOperationsViewState& state) { state.draftUploadStatusByDraftID[draftID] = status; });
    }
    emit workingCopies_.workingCopyChanged(draftID);
}

void SavedDraftAutosave::savePendingSavedDraftEditsNow()
{
    const DraftsViewState& state = viewState_.draftsState();
    const std::set<Uuid> ids = autosaveDraftIDsIn(state.savedDraftSnapshotEditsByID, state.savedDraftImageEditsByID,
                                                  state.savedDraftLegacyShippingDetailsEditsByID,
                                                  state.savedDraftAutosaveTasksByID,
                                                  state.savedDraftAutosaveTaskTokensByID);
    for (const Uuid& id : ids) {
        const SavedListingDraft* stored = workingCopies_.storedSavedDraft(id);
        if (!stored || !workingCopies_.hasPendingSavedDraftChanges(*stored)) {
            cancelSavedDraftAutosaveTask(id);
            continue;
        }
        const SavedListingDraft draft = *stored;
        saveSavedDraftEdits(id, draft.editorSnapshot, draft.images, SavedDraftSaveOrigin::autosave);
    }
}

bool SavedDraftAutosave::hasEditsAwaitingDisk() const
{
    const DraftsViewState& state = viewState_.draftsState();
    if (!writesOnTheirWay_.empty()) return true;
    const std::set<Uuid> ids = autosaveDraftIDsIn(state.savedDraftSnapshotEditsByID, state.savedDraftImageEditsByID,
                                                  state.savedDraftLegacyShippingDetailsEditsByID);
    return std::any_of(ids.begin(), ids.end(), [this](const Uuid& id) {
        const SavedListingDraft* stored = workingCopies_.storedSavedDraft(id);
        return stored && workingCopies_.hasPendingSavedDraftChanges(*stored);
    });
}

std::vector<SavedDraftChangeNotOnDisk> SavedDraftAutosave::saveEveryEditNow()
{
    savePendingSavedDraftEditsNow();
    // A fold of the journal into the file may take seconds at 20,000 drafts:
    // the journal keeps its changes instead.
    store_.drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::quit);
    return editsNotOnDisk();
}

std::vector<SavedDraftChangeNotOnDisk> SavedDraftAutosave::editsNotOnDisk() const
{
    const DraftsViewState& state = viewState_.draftsState();
    const std::set<Uuid> edited = autosaveDraftIDsIn(state.savedDraftSnapshotEditsByID, state.savedDraftImageEditsByID,
                                                     state.savedDraftLegacyShippingDetailsEditsByID);
    std::vector<SavedDraftChangeNotOnDisk> changes;
    if (edited.empty()) return changes;
    for (const SavedListingDraft& draft : store_.drafts()->savedDrafts()) {
        if (!edited.contains(draft.id) || !workingCopies_.hasPendingSavedDraftChanges(draft)) continue;
        const std::optional<SavedDraftAutosavePhase> current = phase(draft.id);
        const bool failed = current && current->kind == SavedDraftAutosavePhase::Kind::failed;
        changes.push_back(
            {.draftID = draft.id,
             .title = draftDisplayTitle(workingCopies_.savedDraftSnapshot(draft.id, draft.editorSnapshot).title,
                                        draft.identifiedItem),
             .reason = failed && !current->message.empty()
                           ? current->message
                           : std::string(SavedDraftEditPersistenceCoordinator::autosaveFailedFallbackMessage)});
    }
    return changes;
}

void SavedDraftAutosave::restoreUnwrittenEdits(const UnwrittenEdits& edits)
{
    heldSavedStatusByDraftID_.erase(edits.draftID);
    const SavedListingDraft* stored = workingCopies_.storedSavedDraft(edits.draftID);
    if (!stored) return;
    const SavedListingDraft draft = *stored;
    bool saveAgain = false;
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        // Edits made since build on what was written, so they already hold it.
        const bool editedSince = state.savedDraftSnapshotEditsByID.contains(edits.draftID) ||
                                 state.savedDraftImageEditsByID.contains(edits.draftID) ||
                                 state.savedDraftLegacyShippingDetailsEditsByID.contains(edits.draftID);
        if (!editedSince) {
            if (!(edits.snapshot == draft.editorSnapshot)) {
                state.savedDraftSnapshotEditsByID.insert_or_assign(edits.draftID, edits.snapshot);
            }
            if (edits.images != draft.images)
                state.savedDraftImageEditsByID.insert_or_assign(edits.draftID, edits.images);
            if (edits.legacyShippingDetails && !(edits.legacyShippingDetails == draft.legacyShippingDetails)) {
                state.savedDraftLegacyShippingDetailsEditsByID.insert_or_assign(edits.draftID,
                                                                                *edits.legacyShippingDetails);
            }
        }
        // A newer autosave already queued will write it all again; otherwise the badge tells.
        if (edits.origin == SavedDraftSaveOrigin::autosave &&
            !state.savedDraftAutosaveTaskTokensByID.contains(edits.draftID)) {
            const std::string message = edits.failureMessage.empty()
                                            ? std::string(
                                                  SavedDraftEditPersistenceCoordinator::autosaveFailedFallbackMessage)
                                            : edits.failureMessage;
            state.savedDraftAutosavePhaseByID.insert_or_assign(edits.draftID, SavedDraftAutosavePhase::failed(message));
        }
        // A seller's own save (a conversion) has no badge of its own to fail
        // on: the autosave writes it again, once, unless one is queued already.
        saveAgain = edits.origin == SavedDraftSaveOrigin::manual &&
                    !state.savedDraftAutosaveTaskTokensByID.contains(edits.draftID);
    });
    emit workingCopies_.workingCopyChanged(edits.draftID);
    if (saveAgain) queueSavedDraftAutosave(edits.draftID);
}

// --- The edit lifecycle's state ------------------------------------------------------------------

SavedDraftEditLifecycleState SavedDraftAutosave::savedDraftEditLifecycleState() const
{
    const DraftsViewState& drafts = viewState_.draftsState();
    return {.snapshotEditsByDraftID = drafts.savedDraftSnapshotEditsByID,
            .imageEditsByDraftID = drafts.savedDraftImageEditsByID,
            .legacyShippingDetailsEditsByDraftID = drafts.savedDraftLegacyShippingDetailsEditsByID,
            .stagedImportedFilenamesByDraftID = drafts.stagedSavedDraftImportedFilenamesByDraftID,
            .autosavePhaseByDraftID = drafts.savedDraftAutosavePhaseByID,
            .draftUploadStatusByDraftID = viewState_.operationsState().draftUploadStatusByDraftID};
}

void SavedDraftAutosave::applySavedDraftEditLifecycleState(const SavedDraftEditLifecycleState& next)
{
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.savedDraftSnapshotEditsByID = next.snapshotEditsByDraftID;
        state.savedDraftImageEditsByID = next.imageEditsByDraftID;
        state.savedDraftLegacyShippingDetailsEditsByID = next.legacyShippingDetailsEditsByDraftID;
        state.stagedSavedDraftImportedFilenamesByDraftID = next.stagedImportedFilenamesByDraftID;
        state.savedDraftAutosavePhaseByID = next.autosavePhaseByDraftID;
    });
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftUploadStatusByDraftID = next.draftUploadStatusByDraftID; });
}

void SavedDraftAutosave::discardAllStagedSavedDraftImportedFiles()
{
    // A reset discards; what the seller has edited is saved first, and a
    // saved draft keeps its photos.
    savePendingSavedDraftEditsNow();
    workingCopies_.applySavedDraftImageWorkspaceState(
        SavedDraftImageWorkspaceCoordinator::discardAllStagedImportedFiles(
            workingCopies_.savedDraftImageWorkspaceState(), workingCopies_.savedDraftImageWorkspaceDependencies()));
}

// --- The badge -------------------------------------------------------------------------------------

std::optional<SavedDraftAutosavePhase> SavedDraftAutosave::phase(const Uuid& draftID) const
{
    const auto& phases = viewState_.draftsState().savedDraftAutosavePhaseByID;
    const auto found = phases.find(draftID);
    if (found == phases.end()) return std::nullopt;
    return found->second;
}

SavedDraftAutosave::Badge SavedDraftAutosave::savedDraftAutosaveBadgeConfiguration(const SavedListingDraft& draft,
                                                                                   bool hasPendingChanges) const
{
    const auto badge = SavedDraftEditStatusCoordinator::autosaveBadgeConfiguration(
        {.draft = draft, .hasPendingChanges = hasPendingChanges, .phase = phase(draft.id)});
    return {.text = QString::fromStdString(badge.text),
            .systemImage = QString::fromStdString(badge.systemImage),
            .tint = autosaveBadgeTintColor(badge.tint)};
}

QString SavedDraftAutosave::badgeText(const QString& draftID) const
{
    const auto id = Uuid::parse(draftID.toStdString());
    const SavedListingDraft* stored = id ? workingCopies_.storedSavedDraft(*id) : nullptr;
    if (!stored) return {};
    return savedDraftAutosaveBadgeConfiguration(*stored, workingCopies_.hasPendingSavedDraftChanges(*stored)).text;
}

} // namespace quendral
