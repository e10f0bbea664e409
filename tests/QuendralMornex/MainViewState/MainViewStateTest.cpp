#include "QuendralMornex/MainViewState/MainViewState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

// One step over all three values announces each value that changed, once, in
// the order shell, drafts, operations, and the screen's own notification
// right after the shell's; a step that changes nothing announces nothing.
TEST(MainViewStateTest, AChangeOfAllThreeAnnouncesEachChangedValueOnceInOrder)
{
    MainViewState state;
    std::vector<std::string> announced;
    std::vector<ShellViewState> previousShells;
    QObject::connect(&state, &MainViewState::shellStateChanged, [&](const ShellViewState& previous) {
        previousShells.push_back(previous);
        announced.push_back("shell");
    });
    QObject::connect(&state, &MainViewState::mainScreenModeChanged, [&] { announced.push_back("mode"); });
    QObject::connect(&state, &MainViewState::draftsStateChanged, [&](const DraftsViewState& previous) {
        EXPECT_FALSE(previous.isPostRunCollapseMode);
        announced.push_back("drafts");
    });
    QObject::connect(&state, &MainViewState::operationsStateChanged,
                     [&](const DraftOperationsViewState&) { announced.push_back("operations"); });

    state.updateAllStates([](ShellViewState& s, DraftsViewState& d, DraftOperationsViewState&) {
        s.mainScreenMode = MainScreenMode::drafts;
        d.isPostRunCollapseMode = true;
    });
    EXPECT_EQ(announced, (std::vector<std::string>{"shell", "mode", "drafts"}));
    ASSERT_EQ(previousShells.size(), 1u);
    EXPECT_EQ(previousShells[0].mainScreenMode, MainScreenMode::draftBuilder);

    announced.clear();
    state.updateAllStates([](ShellViewState& s, DraftsViewState&, DraftOperationsViewState&) {
        s.mainScreenMode = MainScreenMode::drafts;
    });
    state.updateShellState([](ShellViewState& s) { s.showingLogsSheet = false; });
    EXPECT_TRUE(announced.empty());

    state.updateShellState([](ShellViewState& s) { s.showingLogsSheet = true; });
    EXPECT_EQ(announced, (std::vector<std::string>{"shell"}));
}

// Clearing the run workspace ends the collapse mode and forgets the row's
// transient values; removing a draft's transient state keeps other drafts'.
TEST(MainViewStateTest, TheRunWorkspaceAndADraftsTransientStateClearOnlyWhatTheyOwn)
{
    MainViewState state;
    const Uuid kept = Uuid::random();
    const Uuid removed = Uuid::random();
    state.updateAllStates([&](ShellViewState& s, DraftsViewState& d, DraftOperationsViewState& o) {
        d.isPostRunCollapseMode = true;
        s.showingLogsSheet = true;
        o.isSavingSelectedDrafts = true;
        d.selectedPreviewImageIDByDraftID[kept] = Uuid::random();
        d.selectedPreviewImageIDByDraftID[removed] = Uuid::random();
    });

    state.clearTransientRunWorkspace();
    EXPECT_FALSE(state.draftsState().isPostRunCollapseMode);
    EXPECT_FALSE(state.operationsState().isSavingSelectedDrafts);
    EXPECT_TRUE(state.shellState().showingLogsSheet);

    state.removeTransientDraftState(removed);
    EXPECT_EQ(state.draftsState().selectedPreviewImageIDByDraftID.count(removed), 0u);
    EXPECT_EQ(state.draftsState().selectedPreviewImageIDByDraftID.count(kept), 1u);
}

} // namespace
} // namespace quendral
