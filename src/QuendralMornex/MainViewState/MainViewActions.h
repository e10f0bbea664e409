#pragma once
// What a screen's backend may ask of the main view beyond its three state
// values: the actions that also touch the window's drag state, the run setup
// instructions or other backends. The main view hands each backend the ones
// it needs; a backend never includes the main view.

#include <functional>
#include <optional>

#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupDraftCoordinator.h"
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
    /// The run setup form's RunSetupForm::applyRunSetupLoadResult: the form
    /// and its instructions from a loaded template or preset, hidden known
    /// field values pruned for the preset.
    std::function<void(const RunSetupLoadResult& result, const RunPresetDefinition& preset)> applyRunSetupLoadResult;
    /// The run setup form's closures for loading a setup (its category options are kept, not re-read).
    std::function<RunSetupDraftCoordinator::LoadDependencies()> runSetupDraftCoordinatorLoadDependencies;
};

} // namespace quendral
