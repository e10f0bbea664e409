#include "QuendralWorkflowCore/DraftEditing/SavedDraftAutosaveCoordinator.h"

#include <utility>

namespace quendral::SavedDraftAutosaveCoordinator {

namespace {

bool autosaveHasWork(DraftCondition condition) { return condition.draftExists && condition.hasPendingChanges; }

} // namespace

SavedDraftAutosaveScheduleResult schedule(const Uuid& draftID, DraftCondition condition,
                                          SavedDraftAutosaveCoordinatorState state)
{
    state.taskTokensByDraftID.erase(draftID);
    if (!autosaveHasWork(condition)) {
        // Nothing left to save also ends a failure shown before.
        state.phaseByDraftID.erase(draftID);
        return {.nextState = std::move(state)};
    }
    const auto token = Uuid::random();
    state.phaseByDraftID.insert_or_assign(draftID, SavedDraftAutosavePhase::pending());
    state.taskTokensByDraftID.insert_or_assign(draftID, token);
    return {.nextState = std::move(state), .nextTaskToken = token};
}

SavedDraftAutosaveExecutionPreparationResult prepareExecution(const Uuid& draftID, const Uuid& taskToken,
                                                              DraftCondition condition,
                                                              SavedDraftAutosaveCoordinatorState state)
{
    using Action = SavedDraftAutosaveExecutionPreparationResult::Action;
    const auto current = state.taskTokensByDraftID.find(draftID);
    if (current == state.taskTokensByDraftID.end() || current->second != taskToken) {
        return {.nextState = std::move(state), .action = Action::ignore};
    }
    if (autosaveHasWork(condition)) {
        state.phaseByDraftID.insert_or_assign(draftID, SavedDraftAutosavePhase::saving());
        return {.nextState = std::move(state), .action = Action::save};
    }
    state.taskTokensByDraftID.erase(draftID);
    state.phaseByDraftID.erase(draftID);
    return {.nextState = std::move(state), .action = Action::cancel};
}

SavedDraftAutosaveCoordinatorState cancel(const Uuid& draftID, PhaseOnCancel phase,
                                          SavedDraftAutosaveCoordinatorState state)
{
    state.taskTokensByDraftID.erase(draftID);
    if (phase == PhaseOnCancel::clear) state.phaseByDraftID.erase(draftID);
    return state;
}

} // namespace quendral::SavedDraftAutosaveCoordinator
