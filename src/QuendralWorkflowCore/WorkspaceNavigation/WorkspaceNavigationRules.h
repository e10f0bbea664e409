#pragma once
// How the main window moves between its six workspaces: which run preset the
// window works with, what a move to a workflow does to the active run
// configuration and the setup state, when a workflow shows its setup landing,
// the sidebar's items with their badges, and the name offered for a new run
// setup template. Everything here reads a snapshot of the main view's state
// and the store's counts and changes nothing.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralDomain/RunSessions/RunQueueDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/PhotoWorkspace/WorkflowNavigationResolver.h"

namespace quendral {

struct ImageRow;

/// The main view's state and the store's figures the navigation, the hero bar
/// and the run workspace decide from, taken afresh for every decision.
struct WorkspaceNavigationState {
    MainScreenMode mainScreenMode = MainScreenMode::draftBuilder;
    /// The preset of the store's active run configuration.
    RunPresetID activeConfigurationPresetID = RunPresetID::generalItemIdentification;
    bool hasCompletedWorkflowSetup = false;
    bool isPostRunCollapseMode = false;
    std::optional<RunPresetID> postRunWorkflowPresetID;
    bool isRunningRows = false;
    bool isFixedCountRowBuildActive = false;
    bool isFixedCountIntakeActive = false;
    bool isFixedCountBuiltReviewActive = false;
    std::size_t availableImageCount = 0;
    std::size_t selectedImageCount = 0;
    std::size_t rowCount = 0;
    /// Rows whose queue status is completed or failed.
    std::size_t completedRunRowCount = 0;
    /// Rows that have a run result.
    std::size_t rowsWithRunResultsCount = 0;
    std::size_t fixedCountBuiltRowCount = 0;
    /// The photos of all built rows together.
    std::size_t fixedCountBuiltPhotoCount = 0;

    friend bool operator==(const WorkspaceNavigationState&, const WorkspaceNavigationState&) = default;
};

namespace WorkspaceNavigationRules {

/// The workflow on screen; on the other screens the active configuration's preset.
RunPresetID selectedWorkflowPresetID(MainScreenMode mode, RunPresetID activeConfigurationPresetID);
RunPresetID selectedWorkflowPresetID(const WorkspaceNavigationState& state);

/// The post-run draft queue or results table of the workflow on screen is shown.
bool shouldShowPostRunListingWorkspace(const WorkspaceNavigationState& state);

/// The workflow has not been set up and holds nothing: no fixed-count build,
/// no run, no post-run queue, no photos and no rows.
bool shouldShowWorkflowSetupLanding(const WorkspaceNavigationState& state);

/// Rows whose status is completed or failed; a row without a status is not finished.
std::size_t completedRunRowCount(const std::vector<ImageRow>& rows,
                                 const std::map<Uuid, RowQueueStatus>& rowQueueStatusByRowID);

/// The workflow item's badge: the running count ("3/12"), the post-run result
/// count, nothing on the landing, the built rows under review, the rows, the
/// photos, or nothing; the first that applies.
std::optional<std::string> workflowNavigationBadgeText(const WorkspaceNavigationState& state);

/// The cached active listings of the shown environment, the very ones the
/// live listings screen lists (whether or not a seller workspace is active);
/// "0" without a snapshot.
std::string sellerActiveListingsNavigationBadgeText(std::optional<std::size_t> cachedActiveListingCount);

/// The last piece of the preferred category path, else "Category <id>", else
/// the workflow's name, each followed by " Setup".
std::string suggestedRunSetupTemplateName(const RunSessionConfiguration& configuration,
                                          const RunPresetDefinition& preset);

struct WorkflowNavigationRequest {
    RunPresetID presetID = RunPresetID::generalItemIdentification;
    RunSessionConfiguration activeConfiguration;
    std::optional<Uuid> currentWorkflowTemplateID;
    bool hasCompletedWorkflowSetup = false;
    std::optional<LastUsedRunSetupSnapshot> lastUsedRunSetupSnapshot;
    bool isRunningRows = false;
};

struct WorkflowNavigation {
    /// The template and setup flag the window takes; its configuration is the one the workflow opens with.
    WorkflowNavigationTarget target;
    /// The configuration to make active: set only when it belongs to another
    /// preset than the active one and no run is in progress.
    std::optional<RunSessionConfiguration> configurationToApply;

    friend bool operator==(const WorkflowNavigation&, const WorkflowNavigation&) = default;
};

/// What a move to a workflow does besides changing the screen.
WorkflowNavigation resolveWorkflowNavigation(const WorkflowNavigationRequest& request);

// --- Sidebar ------------------------------------------------------------------

struct SidebarNavigationItem {
    std::string title;
    std::string systemImage;
    MainScreenMode mode = MainScreenMode::draftBuilder;
    std::optional<std::string> badgeText;
    bool isSelected = false;
    bool isEnabled = true;
    /// The AI usage item opens its workspace with no report selected.
    bool clearsSelectedRunUsageReport = false;

    friend bool operator==(const SidebarNavigationItem&, const SidebarNavigationItem&) = default;
};

struct SidebarCounts {
    std::size_t savedDraftCount = 0;
    std::size_t publishedDraftCount = 0;
    /// None until start-up has counted the reports: no badge then, rather
    /// than a "0" the file may not hold.
    std::optional<std::size_t> runUsageReportCount = 0;
    std::string sellerActiveListingsBadgeText = "0";
};

/// The six navigation items, top to bottom.
std::vector<SidebarNavigationItem> sidebarNavigationItems(const WorkspaceNavigationState& state,
                                                          const SidebarCounts& counts);

enum class SidebarTool { profile, ebayAccount, runLogs, runResults };

struct SidebarToolItem {
    std::string title;
    std::string systemImage;
    SidebarTool tool = SidebarTool::profile;
};

/// The four tool items, top to bottom.
const std::vector<SidebarToolItem>& sidebarToolItems();

// --- Run workspace ------------------------------------------------------------

enum class RunWorkspaceFace { setupLanding, fixedCountBuild, working };

RunWorkspaceFace runWorkspaceFace(const WorkspaceNavigationState& state);

struct WorkflowSetupLaunchButton {
    std::string title;
    std::string systemImage;
};

/// The landing's primary button for a preset ("New Fast ID" or "New Draft Builder").
WorkflowSetupLaunchButton workflowSetupLaunchButton(RunPresetID preset);

} // namespace WorkspaceNavigationRules
} // namespace quendral
