#pragma once
// What a screen's backend may ask of the main view beyond its three state
// values: the actions that also touch the window's drag state, the run setup
// instructions or other backends. The main view hands each backend the ones
// it needs; a backend never includes the main view.

#include <functional>
#include <optional>

#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupPresentationCoordinator.h"

namespace quendral {

struct MainViewActions {
    /// ContentView::restoreMainScreenToFreshState.
    std::function<void(std::optional<MainScreenMode> targetMainScreenMode, bool closeProfileSheet,
                       bool closeUtilitySheets)>
        restoreMainScreenToFreshState;
    /// ContentView::clearTransientRunWorkspaceViewState: the run workspace's
    /// values and the drags back to no run.
    std::function<void()> clearTransientRunWorkspaceViewState;
    /// ContentView::applyRunSetupLoadResult: the run setup form and its
    /// instructions from a loaded template or preset.
    std::function<void(const RunSetupLoadResult& result)> applyRunSetupLoadResult;
};

} // namespace quendral
