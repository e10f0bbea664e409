#pragma once
// The template rules of the setup screen: what the save-template sheet shows,
// saving the setup over the active template or as a new one, and the plan of
// leaving the screen for the workspace.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// One showing of the save-template sheet, identified by its `id`.
struct RunSetupTemplateSaveContext {
    /// New for every context made; copies keep it.
    Uuid id = Uuid::random();
    RunPresetID presetID = RunPresetID::generalItemIdentification;
    std::string title{};
    std::string message{};
    std::string initialName{};
    bool initialIsPinned = false;

    friend bool operator==(const RunSetupTemplateSaveContext&, const RunSetupTemplateSaveContext&) = default;
};

namespace RunSetupTemplateWorkflowCoordinator {

struct SaveContextRequest {
    RunPresetDefinition preset{};
    /// The template the screen is showing.
    std::optional<RunSetupTemplate> activeTemplate{};
    RunSessionConfiguration configuration{};
};

struct SaveContextDependencies {
    /// The proposed name of a new template of the setup.
    std::function<std::string(const RunSessionConfiguration&, const RunPresetDefinition&)> suggestedTemplateName;
};

/// What the store's template save takes.
struct TemplateSaveRequest {
    std::string name{};
    bool isPinned = false;
    RunSessionConfiguration configuration{};
    /// The template to replace; none (or an unknown id) creates a new one.
    std::optional<Uuid> updating{};
};

struct SaveDependencies {
    std::function<std::optional<RunSetupTemplate>(const Uuid&)> templateByID;
    /// Stores the template and returns it; nothing when it refused or failed
    /// (it tells the seller why itself).
    std::function<std::optional<RunSetupTemplate>(const TemplateSaveRequest&)> saveTemplate;
};

struct SaveExistingRequest {
    std::optional<Uuid> activeTemplateID{};
    /// The template the workflow's applied setup came from.
    std::optional<Uuid> currentWorkflowTemplateID{};
    RunSessionConfiguration configuration{};
};

struct SaveExistingResult {
    Uuid activeTemplateID{};
    std::optional<Uuid> currentWorkflowTemplateID{};

    friend bool operator==(const SaveExistingResult&, const SaveExistingResult&) = default;
};

struct SaveNewRequest {
    std::string name{};
    bool isPinned = false;
    RunSessionConfiguration configuration{};
};

struct SaveNewResult {
    Uuid activeTemplateID{};

    friend bool operator==(const SaveNewResult&, const SaveNewResult&) = default;
};

struct ContinueRequest {
    RunPresetDefinition preset{};
    RunSessionConfiguration configuration{};
    std::optional<Uuid> activeTemplateID{};
    /// The workspace to show after the setup screen.
    MainScreenMode nextMainScreenMode = MainScreenMode::draftBuilder;
};

struct ContinuePlan {
    bool shouldBeginFixedCountWorkflow = false;
    bool shouldApplyRunConfiguration = false;
    bool shouldRememberLastUsedRunSetup = false;
    std::optional<Uuid> rememberedTemplateID{};
    bool nextHasCompletedWorkflowSetup = false;
    std::optional<Uuid> nextCurrentWorkflowTemplateID{};
    /// Absent closes the setup screen.
    std::optional<RunPresetID> nextActiveRunSetupPresetID{};
    MainScreenMode nextMainScreenMode = MainScreenMode::draftBuilder;

    friend bool operator==(const ContinuePlan&, const ContinuePlan&) = default;
};

/// Beside an active template: "<name> Copy" with its pin state. Otherwise the
/// suggested name, unpinned, under the preset's own title and message.
RunSetupTemplateSaveContext saveContext(const SaveContextRequest& request, const SaveContextDependencies& dependencies);

/// Saves the setup over the active template, keeping its name and pin state.
/// Nothing without an active template, when it no longer exists or when the
/// save fails.
std::optional<SaveExistingResult> saveExisting(const SaveExistingRequest& request,
                                               const SaveDependencies& dependencies);

/// Saves the setup as a new template under the name as typed.
std::optional<SaveNewResult> saveNew(const SaveNewRequest& request, const SaveDependencies& dependencies);

/// A fixed photo count begins the fixed-count row build, "custom" applies the
/// configuration; either way the setup is remembered with the active template
/// and the screen closes onto the requested workspace.
ContinuePlan continuationPlan(const ContinueRequest& request);

} // namespace RunSetupTemplateWorkflowCoordinator
} // namespace quendral
