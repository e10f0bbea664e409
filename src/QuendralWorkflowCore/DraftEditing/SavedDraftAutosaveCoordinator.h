#pragma once
// The bookkeeping of a saved draft's autosave debounce. The view owns the
// timers: each scheduled save gets a fresh token, and a timer that wakes with
// a token that is no longer the draft's (a newer edit replaced it, or it was
// cancelled) does nothing. The phase map is the one the status badge shows.

#include <map>
#include <optional>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

struct SavedDraftAutosaveCoordinatorState {
    /// The token of the one timer that may still save each draft.
    std::map<Uuid, Uuid> taskTokensByDraftID{};
    /// No entry: idle.
    std::map<Uuid, SavedDraftAutosavePhase> phaseByDraftID{};

    friend bool operator==(const SavedDraftAutosaveCoordinatorState&,
                           const SavedDraftAutosaveCoordinatorState&) = default;
};

struct SavedDraftAutosaveScheduleResult {
    SavedDraftAutosaveCoordinatorState nextState{};
    /// Present: start a timer carrying this token.
    std::optional<Uuid> nextTaskToken{};

    friend bool operator==(const SavedDraftAutosaveScheduleResult&, const SavedDraftAutosaveScheduleResult&) = default;
};

struct SavedDraftAutosaveExecutionPreparationResult {
    enum class Action {
        /// The waking timer is stale: do nothing.
        ignore,
        /// Nothing to save: end the timer.
        cancel,
        /// Save now, as an autosave.
        save,
    };

    SavedDraftAutosaveCoordinatorState nextState{};
    Action action = Action::ignore;

    friend bool operator==(const SavedDraftAutosaveExecutionPreparationResult&,
                           const SavedDraftAutosaveExecutionPreparationResult&) = default;
};

namespace SavedDraftAutosaveCoordinator {

/// The delay after the latest edit; the view's timer waits this long.
inline constexpr int autosaveDelayMilliseconds = 1200;

/// What the view knows of the draft when it schedules or wakes.
struct DraftCondition {
    /// The store still holds the draft.
    bool draftExists = false;
    /// The draft's edits differ from the stored draft.
    bool hasPendingChanges = false;
};

/// With something to save: the draft is `pending` (a failure shown before is
/// replaced) under a new token. Otherwise the draft goes idle without a token.
SavedDraftAutosaveScheduleResult schedule(const Uuid& draftID, DraftCondition condition,
                                          SavedDraftAutosaveCoordinatorState state);

/// A token that is not the draft's current one: `ignore`, state unchanged.
/// Otherwise `save` (phase `saving`, token kept) when there is something to
/// save, else `cancel` (token and phase removed).
SavedDraftAutosaveExecutionPreparationResult prepareExecution(const Uuid& draftID, const Uuid& taskToken,
                                                              DraftCondition condition,
                                                              SavedDraftAutosaveCoordinatorState state);

enum class PhaseOnCancel { keep, clear };

/// Removes the draft's token, and its phase when asked to.
SavedDraftAutosaveCoordinatorState cancel(const Uuid& draftID, PhaseOnCancel phase,
                                          SavedDraftAutosaveCoordinatorState state);

} // namespace SavedDraftAutosaveCoordinator
} // namespace quendral
