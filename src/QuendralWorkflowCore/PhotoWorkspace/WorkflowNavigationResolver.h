#pragma once
// The run configuration, template and setup flag a workflow screen (Draft
// Builder or Fast ID) opens with when the seller navigates to it.

#include <optional>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

struct WorkflowNavigationTarget {
    RunSessionConfiguration configuration;
    /// The run setup template the configuration came from.
    std::optional<Uuid> templateID;
    bool hasCompletedSetup = false;

    friend bool operator==(const WorkflowNavigationTarget&, const WorkflowNavigationTarget&) = default;
};

namespace WorkflowNavigationResolver {

struct Request {
    /// The preset of the screen navigated to.
    RunPresetID presetID = RunPresetID::generalItemIdentification;
    RunSessionConfiguration activeConfiguration;
    std::optional<Uuid> currentWorkflowTemplateID;
    bool hasCompletedWorkflowSetup = false;
    /// The requested preset's last-used setup; not consulted: another
    /// preset's screen always starts from that preset's default configuration.
    std::optional<LastUsedRunSetupSnapshot> lastUsedRunSetupSnapshot;
};

/// The active configuration, template and flag unchanged when the screen is
/// the active preset's; otherwise that preset's default configuration with no
/// template and the setup not completed.
WorkflowNavigationTarget resolve(const Request& request);

} // namespace WorkflowNavigationResolver
} // namespace quendral
