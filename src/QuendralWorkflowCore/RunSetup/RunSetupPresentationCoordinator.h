#pragma once
// Opening the setup screen of a preset: the snapshot it shows and which parts
// of the screen's passing state (picker, open dropdown, auto-collapse
// suppression) to reset.

#include <functional>
#include <optional>

#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupDraftCoordinator.h"

namespace quendral {

/// The run-setup draft's own load request, under the name the main view uses.
using RunSetupPresentationRequest = RunSetupDraftCoordinator::LoadRequest;

/// What the main view applies: the snapshot, its refreshing flag, and the
/// passing state to drop.
struct RunSetupLoadResult {
    RunSetupDraftSnapshot snapshot{};
    bool isRefreshingCategoryMetadata = false;
    bool shouldClearPickerContext = false;
    bool shouldClearExpandedDropdownFieldName = false;
    bool shouldResetDropdownAutoCollapseSuppression = false;

    friend bool operator==(const RunSetupLoadResult&, const RunSetupLoadResult&) = default;
};

struct RunSetupPresentationResult {
    RunSetupLoadResult loadResult{};
    MainScreenMode nextMainScreenMode = MainScreenMode::draftBuilder;
    RunPresetID nextActiveRunSetupPresetID = RunPresetID::generalItemIdentification;

    friend bool operator==(const RunSetupPresentationResult&, const RunSetupPresentationResult&) = default;
};

namespace RunSetupPresentationCoordinator {

/// Reloads the snapshot while the screen is open; never reports a refresh in
/// progress and always resets the passing state.
RunSetupLoadResult loadDraft(const RunSetupPresentationRequest& request,
                             const RunSetupDraftCoordinator::LoadDependencies& dependencies);

/// loadDraft when the screen is first shown, with the screen mode as given
/// and the request's preset as the active setup preset.
RunSetupPresentationResult presentDraft(const RunSetupPresentationRequest& request, MainScreenMode nextMainScreenMode,
                                        const RunSetupDraftCoordinator::LoadDependencies& dependencies);

/// The pending template, looked up only when there is a pending id.
std::optional<RunSetupTemplate> resolvedTemplateSelection(
    const std::optional<Uuid>& pendingTemplateID,
    const std::function<std::optional<RunSetupTemplate>(const Uuid&)>& templateByID);

} // namespace RunSetupPresentationCoordinator
} // namespace quendral
