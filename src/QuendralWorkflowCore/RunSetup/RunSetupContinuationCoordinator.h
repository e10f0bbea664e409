#pragma once
// Leaving the setup screen for the workspace: begin the fixed-count row build
// or apply the configuration, as the plan says, remember the setup as the
// last used one, and hand back the screen state to apply.

#include <functional>
#include <optional>

#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateWorkflowCoordinator.h"

namespace quendral {

struct RunSetupContinuationExecutionRequest {
    RunPresetDefinition preset{};
    /// The prepared configuration.
    RunSessionConfiguration configuration{};
    std::optional<Uuid> activeTemplateID{};
    MainScreenMode nextMainScreenMode = MainScreenMode::draftBuilder;
};

/// The next screen state, applied by the caller.
struct RunSetupContinuationExecutionResult {
    bool nextHasCompletedWorkflowSetup = false;
    std::optional<Uuid> nextCurrentWorkflowTemplateID{};
    /// Absent closes the setup screen.
    std::optional<RunPresetID> nextActiveRunSetupPresetID{};
    MainScreenMode nextMainScreenMode = MainScreenMode::draftBuilder;

    friend bool operator==(const RunSetupContinuationExecutionResult&,
                           const RunSetupContinuationExecutionResult&) = default;
};

namespace RunSetupContinuationCoordinator {

/// All called synchronously on the main thread.
struct Dependencies {
    /// `RunSetupTemplateWorkflowCoordinator::continuationPlan`.
    std::function<RunSetupTemplateWorkflowCoordinator::ContinuePlan(
        const RunSetupTemplateWorkflowCoordinator::ContinueRequest&)>
        continuationPlan;
    /// The store's fixed-count row build; false when it did not begin (a run is in progress).
    std::function<bool(const RunSessionConfiguration&)> beginFixedCountRowBuildWorkflow;
    std::function<void(const RunSessionConfiguration&)> applyRunConfiguration;
    /// Records the setup as its preset's last used one, with its source template.
    std::function<void(const RunSessionConfiguration&, const std::optional<Uuid>& sourceTemplateID)>
        rememberLastUsedRunSetup;
};

/// Nothing when the fixed-count row build refused to begin; then nothing is
/// applied or remembered either.
std::optional<RunSetupContinuationExecutionResult> execute(const RunSetupContinuationExecutionRequest& request,
                                                           const Dependencies& dependencies);

} // namespace RunSetupContinuationCoordinator
} // namespace quendral
