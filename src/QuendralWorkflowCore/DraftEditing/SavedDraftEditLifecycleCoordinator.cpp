#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditLifecycleCoordinator.h"

#include <utility>

namespace quendral::SavedDraftEditLifecycleCoordinator {

namespace {

/// The three edit buffers, the staged photo names and the autosave phase; the
/// status line is kept.
void dropSavedDraftEditBuffers(SavedDraftEditLifecycleState& state, const Uuid& draftID)
{
    state.snapshotEditsByDraftID.erase(draftID);
    state.imageEditsByDraftID.erase(draftID);
    state.legacyShippingDetailsEditsByDraftID.erase(draftID);
    state.stagedImportedFilenamesByDraftID.erase(draftID);
    state.autosavePhaseByDraftID.erase(draftID);
}

} // namespace

SavedDraftEditSaveApplicationResult applyPersistOutcome(const PersistOutcome& persisted,
                                                        SavedDraftEditLifecycleState state)
{
    using Kind = SavedDraftEditPersistenceOutcome::Kind;
    const auto& id = persisted.draftID;
    const bool isManual = persisted.origin == SavedDraftSaveOrigin::manual;
    const bool isAutosave = persisted.origin == SavedDraftSaveOrigin::autosave;
    const auto& message = persisted.outcome.message;

    switch (persisted.outcome.kind) {
    case Kind::saved:
        dropSavedDraftEditBuffers(state, id);
        if (isManual && message) state.draftUploadStatusByDraftID.insert_or_assign(id, *message);
        return {.nextState = std::move(state), .didSave = true, .shouldClearExpandedDropdown = isManual};
    case Kind::failed:
        if (isAutosave) {
            state.autosavePhaseByDraftID.insert_or_assign(
                id, SavedDraftAutosavePhase::failed(message.value_or(
                        std::string(SavedDraftEditPersistenceCoordinator::autosaveFailedFallbackMessage))));
        }
        return {.nextState = std::move(state)};
    case Kind::noChanges:
        if (isAutosave) state.autosavePhaseByDraftID.erase(id);
        return {.nextState = std::move(state)};
    }
    return {.nextState = std::move(state)};
}

SavedDraftEditDiscardApplicationResult discardEdits(const Uuid& draftID, SavedDraftEditLifecycleState state)
{
    dropSavedDraftEditBuffers(state, draftID);
    return {.nextState = std::move(state), .shouldClearExpandedDropdown = true};
}

SavedDraftEditRestoreApplicationResult applyRestore(const Uuid& draftID, RestoreAnswer answer,
                                                    SavedDraftEditLifecycleState state)
{
    if (answer != RestoreAnswer::restored) return {.nextState = std::move(state)};
    dropSavedDraftEditBuffers(state, draftID);
    state.draftUploadStatusByDraftID.insert_or_assign(draftID, std::string(versionRestoredStatusMessage));
    return {.nextState = std::move(state), .didRestore = true, .shouldClearExpandedDropdown = true};
}

} // namespace quendral::SavedDraftEditLifecycleCoordinator
