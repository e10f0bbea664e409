/*
 * Tests the autosave bookkeeping, which works as functions from one state value to the next:
 * scheduling hands out a token, a waking timer presents that token to learn what to do, and
 * cancelling withdraws it. The state holds two maps keyed by draft, one for the phase on show and
 * one for the token in force. No clock runs here; a timer waking is simply a call to
 * prepareExecution. Each step must be given the state returned by the step before, or the token it
 * looks for is not there.
 */
#include "QuendralWorkflowCore/DraftEditing/SavedDraftAutosaveCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Autosave = SavedDraftAutosaveCoordinator;
using Action = SavedDraftAutosaveExecutionPreparationResult::Action;
using Phase = SavedDraftAutosavePhase;

const Uuid draftID = *Uuid::parse("00000000-0000-4000-8000-0000000000D1");
const Uuid otherDraftID = *Uuid::parse("00000000-0000-4000-8000-0000000000D2");
// Of these three conditions only this one, with both flags true, earns a token or a save in the
// tests below.
constexpr Autosave::DraftCondition edited{.draftExists = true, .hasPendingChanges = true};
constexpr Autosave::DraftCondition clean{.draftExists = true, .hasPendingChanges = false};
constexpr Autosave::DraftCondition deleted{.draftExists = false, .hasPendingChanges = false};

// A draft without an entry gives nullopt, which equals no Phase value, so a missing phase fails
// the expectation instead of throwing.
std::optional<Phase> phaseOf(const SavedDraftAutosaveCoordinatorState& state, const Uuid& id = draftID)
{
    const auto found = state.phaseByDraftID.find(id);
    return found == state.phaseByDraftID.end() ? std::nullopt : std::optional(found->second);
}

// The view's timers, driven by hand: each edit schedules and the timers wake in order.
TEST(SavedDraftAutosaveCoordinatorTest, ANewerEditMakesTheEarlierTimerStale)
{
    SavedDraftAutosaveCoordinatorState state;
    // A failure of another draft is seeded so the last expectation can show that the calls for
    // draftID left it alone.
    state.phaseByDraftID[otherDraftID] = Phase::failed("Disk full");

    auto first = Autosave::schedule(draftID, edited, state);
    // ASSERT stops the test here, because the token is dereferenced further down and an empty
    // optional must not be.
    ASSERT_TRUE(first.nextTaskToken);
    EXPECT_EQ(phaseOf(first.nextState), Phase::pending());
    auto second = Autosave::schedule(draftID, edited, first.nextState);
    ASSERT_TRUE(second.nextTaskToken);
    EXPECT_NE(*second.nextTaskToken, *first.nextTaskToken);

    const auto stale = Autosave::prepareExecution(draftID, *first.nextTaskToken, edited, second.nextState);
    EXPECT_EQ(stale.action, Action::ignore);
    // An ignored timer must hand the state back unchanged: the draft is still pending with the
    // second token, so the newer timer can still match.
    EXPECT_EQ(stale.nextState, second.nextState);

    const auto current = Autosave::prepareExecution(draftID, *second.nextTaskToken, edited, stale.nextState);
    EXPECT_EQ(current.action, Action::save);
    EXPECT_EQ(phaseOf(current.nextState), Phase::saving());
    // The token stays while the save runs: the same timer would again be told to save.
    EXPECT_EQ(Autosave::prepareExecution(draftID, *second.nextTaskToken, edited, current.nextState).action,
              Action::save);
    // Other drafts are left alone.
    EXPECT_EQ(phaseOf(current.nextState, otherDraftID), Phase::failed("Disk full"));
}

TEST(SavedDraftAutosaveCoordinatorTest, SchedulingWithNothingToSaveLeavesTheDraftIdle)
{
    // The third condition has pending changes but leaves draftExists at its default. It must end
    // like the other two, so pending changes alone do not earn a token.
    for (const auto condition : {clean, deleted, Autosave::DraftCondition{.hasPendingChanges = true}}) {
        SavedDraftAutosaveCoordinatorState state;
        state.phaseByDraftID[draftID] = Phase::failed("Disk full");
        state.taskTokensByDraftID[draftID] = Uuid::random();
        const auto result = Autosave::schedule(draftID, condition, state);
        EXPECT_FALSE(result.nextTaskToken);
        // Equality with an empty state means both seeded entries are erased, not set to some idle
        // value.
        EXPECT_EQ(result.nextState, SavedDraftAutosaveCoordinatorState{});
    }
}

TEST(SavedDraftAutosaveCoordinatorTest, AnEditReplacesAFailure)
{
    SavedDraftAutosaveCoordinatorState state;
    state.phaseByDraftID[draftID] = Phase::failed("Disk full");
    EXPECT_EQ(phaseOf(Autosave::schedule(draftID, edited, state).nextState), Phase::pending());
}

TEST(SavedDraftAutosaveCoordinatorTest, ATimerWakingWithNothingToSaveEndsTheAutosave)
{
    for (const auto condition : {clean, deleted}) {
        // The draft is edited when the timer is set and clean or deleted when it wakes. The token
        // still matches, so the answer is cancel rather than ignore, and both entries go.
        const auto scheduled = Autosave::schedule(draftID, edited, {});
        const auto woken = Autosave::prepareExecution(draftID, *scheduled.nextTaskToken, condition,
                                                      scheduled.nextState);
        EXPECT_EQ(woken.action, Action::cancel);
        EXPECT_EQ(woken.nextState, SavedDraftAutosaveCoordinatorState{});
    }
}

TEST(SavedDraftAutosaveCoordinatorTest, ATimerOfACancelledAutosaveIsIgnored)
{
    const auto scheduled = Autosave::schedule(draftID, edited, {});
    const auto cancelled = Autosave::cancel(draftID, Autosave::PhaseOnCancel::clear, scheduled.nextState);
    EXPECT_EQ(cancelled, SavedDraftAutosaveCoordinatorState{});
    // The condition still says there is something to save, yet the timer is ignored: without a
    // stored token the condition does not count.
    const auto woken = Autosave::prepareExecution(draftID, *scheduled.nextTaskToken, edited, cancelled);
    EXPECT_EQ(woken.action, Action::ignore);
    EXPECT_EQ(woken.nextState, cancelled);
}

TEST(SavedDraftAutosaveCoordinatorTest, CancellingCanKeepTheShownPhase)
{
    SavedDraftAutosaveCoordinatorState state;
    state.phaseByDraftID[draftID] = Phase::failed("Disk full");
    state.taskTokensByDraftID[draftID] = Uuid::random();
    const auto kept = Autosave::cancel(draftID, Autosave::PhaseOnCancel::keep, state);
    // With keep, cancel removes the token but leaves the phase, so a failure stays readable after
    // its timer has lost its force.
    EXPECT_TRUE(kept.taskTokensByDraftID.empty());
    EXPECT_EQ(phaseOf(kept), Phase::failed("Disk full"));
}

} // namespace
} // namespace quendral
